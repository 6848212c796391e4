#pragma once
// Whole-file reads and crash-safe whole-file writes of the small record files.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace record {

// No record comes near this size; a read stops here.
inline constexpr std::size_t kMaxRecordBytes = 64 * 1024;

// The file's bytes, at most the first kMaxRecordBytes; nullopt when it cannot
// be opened or is not a regular file (a directory, FIFO, socket or device reads
// as missing).
std::optional<std::string> readFile(const std::string& path);

// The text a record's bytes hold: everything before the first zero byte.
std::string textBeforeZero(std::string bytes);

// Replaces the file's content so that a reader, also after a crash or kill at
// any moment, finds either the complete old or the complete new content: the
// text goes to "<path>.tmp" in the same directory, is flushed to the disk and
// then renamed over the file. A file that exists but may not be written is
// left alone. False when any step failed; the old content is then still in place.
bool writeFileAtomically(const std::string& path, std::string_view text);
// The same without waiting for the disk (no fsync of the file or its folder),
// for a default that a fresh folder gets: should the machine stop before the
// disk has it, the file is missing or empty and reads as the default again.
bool writeDefaultFile(const std::string& path, std::string_view text);

bool fileExists(const std::string& path);  // a regular file that can be read
bool removeFile(const std::string& path);  // false when there was no file (a directory is left alone)

}  // namespace record
