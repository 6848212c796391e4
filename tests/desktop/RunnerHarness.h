#pragma once
// Shared by the tests that run the real `sudoku` binary: a scratch directory
// per test, reading what the run left behind, and a headless run driven by a
// script. SUDOKU_RUNNER names the binary.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace runner_harness {

namespace fs = std::filesystem;

// The whole file; empty when it cannot be read.
std::string readFile(const fs::path& path);
std::vector<std::string> readLines(const fs::path& path);

// Width and height from a PNG file's header; {0, 0} when it is not a PNG.
std::pair<int, int> pngDimensions(const fs::path& path);

// A sprite line of a scene dump: its depth (two spaces a level) and its
// key=value fields.
struct DumpSprite {
    int depth = 0;
    std::map<std::string, std::string> fields;

    // The field's value; empty when the line has none.
    std::string field(const std::string& key) const;
};
std::vector<DumpSprite> spritesOf(const std::string& dump);

// An empty directory under the system's temporary one, named after the
// prefix, the running test and the process; removed with the object.
class ScratchDir {
public:
    explicit ScratchDir(const std::string& prefix);
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const fs::path& root() const { return root_; }
    fs::path path(const std::string& name) const { return root_ / name; }

private:
    fs::path root_;
};

struct RunResult {
    int exitCode = -1;  // -1 when the binary did not exit normally
    std::string err;
};

// Starts the binary with the arguments (without its own name), its standard
// output and error going to the files; -1 when it could not be started.
int startRunner(const std::vector<std::string>& args, const fs::path& out, const fs::path& err);
// The same for another program (an installed copy of the runner), started in
// workingDir when one is given.
int startProgram(const fs::path& program, const std::vector<std::string>& args, const fs::path& out,
                 const fs::path& err, const fs::path& workingDir = {});
// Waits for a started runner to end by itself, killing it (a test failure)
// after the limit; its exit code, -1 when it did not exit normally.
int finishRunner(int pid, int seconds = 30);

// The port a runner opening a versus room printed ("versus room: listening on
// ADDRESS:PORT") into its standard output file, waiting for it to appear
// (up to a minute, however busy the machine); 0 when it did not.
int printedRoomPort(const fs::path& out);

// A script step the test waits for: the runner's `dump` into a FIFO (made
// here) stops the run there until the test reads it, so the test knows where
// the script stands and what it may do next (click a window, ...). The dump
// as read; nullopt (a test failure) when the runner ended first or did not
// get there within the limit.
class DumpGate {
public:
    explicit DumpGate(fs::path fifo);
    ~DumpGate();
    DumpGate(const DumpGate&) = delete;
    DumpGate& operator=(const DumpGate&) = delete;

    const fs::path& path() const { return path_; }
    std::optional<std::string> read(int runnerPid, int seconds = 120) const;

private:
    fs::path path_;
};

// Runs the binary headless on the script (written to <dir>/script.txt) with
// the options; its standard output and error go to out.txt and err.txt in dir.
RunResult runHeadless(const fs::path& dir, const std::string& script, const std::string& options);

}  // namespace runner_harness
