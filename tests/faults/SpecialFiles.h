#pragma once
// Things other than a regular file, put where the game expects one of its
// files: what a broken data folder, a stray mkdir or a shell redirect leave.
#include <string>
#include <vector>

namespace faults {

enum class SpecialFile {
    Directory,
    Fifo,  // a named pipe with no writer: an open for reading waits for one
    Socket,
    Device,  // a link to /dev/zero, which never ends
    DanglingSymlink,
};

const std::vector<SpecialFile>& allSpecialFiles();
std::string nameOf(SpecialFile kind);  // "Directory", "Fifo", ... (usable as a test name)

// Makes the thing at path (which must not exist yet); false when it could not.
bool makeSpecialFile(const std::string& path, SpecialFile kind);

}  // namespace faults
