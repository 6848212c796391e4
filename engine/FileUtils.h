#pragma once
// File-utility service: asset search paths, full-path lookup, whole-file reads,
// the writable directory. One instance per process.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class FileUtils {
public:
    static FileUtils& getInstance();

    // Search paths are tried in order; the first folder holding the file wins.
    // Each stored path ends with '/'.
    void addSearchPath(const std::string& dir);
    void setSearchPaths(const std::vector<std::string>& dirs);
    const std::vector<std::string>& getSearchPaths() const;

    // An absolute path is returned unchanged; a relative one is resolved against
    // the search paths (the working directory while none is set). Returns an
    // empty string when no folder holds the file.
    std::string fullPathForFilename(const std::string& filename) const;

    // Reads the file (path as given, not looked up), at most its first maxBytes.
    // Nullopt when it cannot be opened or is not a regular file (a directory,
    // FIFO, socket or device reads as missing, and reading never waits).
    std::optional<std::vector<std::uint8_t>> getDataFromFile(const std::string& fullPath,
                                                             std::size_t maxBytes = SIZE_MAX) const;
    std::optional<std::string> getStringFromFile(const std::string& fullPath, std::size_t maxBytes = SIZE_MAX) const;

    // Writable directory, always with its trailing separator. Created if missing.
    // Default: $XDG_DATA_HOME/NAME/ or ~/.local/share/NAME/ for the data-folder
    // name the application gives, the working directory while it has given
    // none; setting an empty path goes back to the default.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& dir);
    // The application's folder in the user's data home: one plain name (a name
    // with '/', "." or ".." is refused and counts as none).
    void setDataFolderName(const std::string& name);

    bool isFileExist(const std::string& path) const;  // a regular file; relative paths are looked up
    bool isDirectoryExist(const std::string& path) const;

private:
    FileUtils();
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
    std::string dataFolderName_;
};

}  // namespace engine
