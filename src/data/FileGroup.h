#pragma once
// A fixed group of files in one directory that are replaced as one: after a
// kill at any instant the next reader finds either every file's old content
// or every file's new content, never a mix.
//
// A replacement writes each new content to "<name>.tmp", then creates the
// group's marker file, renames the temporaries over the files and removes the
// marker. The marker exists only while every temporary is complete, so a group
// found with its marker is finished by renaming the temporaries still there,
// and temporaries found without it are left over from a replacement that never
// began its renames and are never used.
//
// The files are not flushed to the disk: the order above already holds for a
// killed process, and a replacement runs after every move on the main thread.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace record {

class FileGroup {
public:
    // `directory` ends with '/'; `names` are plain file names in it.
    FileGroup(std::string directory, std::string markerName, std::initializer_list<std::string> names);

    // Replaces the files' contents, given in the order of the names. False when
    // nothing was replaced: a file of the group is not a regular file or may
    // not be written, a temporary could not be written in full (full disk,
    // read-only folder), or an earlier replacement could not be finished; the
    // old contents are then all still in place.
    bool replace(std::initializer_list<std::string_view> contents) const;

    // Finishes a replacement that a killed process left between its first and
    // last rename. False when one is pending and cannot be finished.
    bool finishInterrupted() const;

    std::string path(const std::string& name) const { return m_directory + name; }
    const std::string& markerPath() const { return m_markerPath; }
    const std::vector<std::string>& names() const { return m_names; }

private:
    bool mayReplace(const std::string& name) const;
    bool renameTemporaries() const;

    std::string m_directory;
    std::string m_markerPath;
    std::vector<std::string> m_names;
};

}  // namespace record
