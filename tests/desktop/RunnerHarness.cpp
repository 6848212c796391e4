/*
 * Runs the game binary as a child process and turns what it leaves behind into values a test can
 * assert on. There are two paths: runHeadless blocks until the run is over, while startRunner and
 * startProgram return a pid at once, which finishRunner must later collect. Between those two
 * calls printedRoomPort and DumpGate::read can watch the live run; neither reaps the child, so its
 * exit code stays available to finishRunner. Files are the only channel back, so the parsers
 * depend on the exact text the binary writes.
 */
#include "RunnerHarness.h"
#include <regex>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>
#include <thread>

extern char** environ;

namespace runner_harness {

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> readLines(const fs::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    // A newline at the end of the file adds no empty last entry, and a file that cannot be opened
    // gives an empty list.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::pair<int, int> pngDimensions(const fs::path& path) {
    const std::string bytes = readFile(path);
    // Byte 0 of the PNG signature is not a letter, so the name is compared from byte 1. The 24
    // bytes cover the signature, the header chunk's length and type, then width at 16 and height
    // at 20.
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
    auto be32 = [&](std::size_t at) {
        int value = 0;
        // Without the unsigned cast a byte from 0x80 up could be sign-extended and overwrite the
        // higher bits. Bytes 00 00 01 E0 give 1 * 256 + 224 = 480.
        for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
        return value;
    };
    return {be32(16), be32(20)};
}

std::string DumpSprite::field(const std::string& key) const {
    const auto found = fields.find(key);
    return found == fields.end() ? std::string() : found->second;
}

std::vector<DumpSprite> spritesOf(const std::string& dump) {
    std::vector<DumpSprite> sprites;
    std::istringstream in(dump);
    for (std::string line; std::getline(in, line);) {
        const std::size_t indent = line.find_first_not_of(' ');
        if (indent == std::string::npos || line.compare(indent, 7, "Sprite ") != 0) continue;
        DumpSprite sprite;
        // Four leading spaces make depth 2.
        sprite.depth = static_cast<int>(indent / 2);
        std::istringstream words(line.substr(indent + 7));
        for (std::string word; words >> word;) {
            // Split at the first '=', so a value may hold further ones; words without any are
            // skipped.
            const std::size_t eq = word.find('=');
            if (eq != std::string::npos) sprite.fields[word.substr(0, eq)] = word.substr(eq + 1);
        }
        sprites.push_back(std::move(sprite));
    }
    return sprites;
}

ScratchDir::ScratchDir(const std::string& prefix) {
    std::string test = "outside_a_test";
    if (const auto* info = testing::UnitTest::GetInstance()->current_test_info()) test = info->name();
    // Parameterised tests are named "Test/Case".
    std::replace(test.begin(), test.end(), '/', '_');
    // The pid keeps test processes running side by side apart; the removal below clears leftovers
    // from an earlier process with the same pid.
    root_ = fs::temp_directory_path() / (prefix + "_" + test + "_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
}

ScratchDir::~ScratchDir() {
    // Kept for a look at what a failing run left behind.
    if (const char* keep = std::getenv("SUDOKU_KEEP_SCRATCH"); keep != nullptr && *keep == '1') return;
    std::error_code ignored;
    // The error_code overload is used because an exception leaving a destructor would end the
    // whole test program.
    fs::remove_all(root_, ignored);
}

int startRunner(const std::vector<std::string>& args, const fs::path& out, const fs::path& err) {
    return startProgram(SUDOKU_RUNNER, args, out, err);
}

int startProgram(const fs::path& program, const std::vector<std::string>& args, const fs::path& out,
                 const fs::path& err, const fs::path& workingDir) {
    std::vector<std::string> words = {program.string()};
    words.insert(words.end(), args.begin(), args.end());
    // These pointers refer into `words`, which must stay unchanged until the spawn; the closing
    // null marks the end of the list.
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Added after the two opens, and actions run in order, so relative output paths still resolve
    // against the caller's directory.
    if (!workingDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, workingDir.c_str());
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(spawned, 0) << program;
    return spawned == 0 ? pid : -1;
}

int finishRunner(int pid, int seconds) {
    // A failed start arrives here as -1, which waitpid would take as any child and kill as every
    // process it may signal.
    if (pid <= 0) return -1;
    int status = 0;
    // Twenty looks a second, 50 ms apart: the default 30 seconds make 600 rounds.
    for (int i = 0; i < seconds * 20; ++i) {
        if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    ADD_FAILURE() << "the runner did not end within " << seconds << " s";
    return -1;
}

RunResult runHeadless(const fs::path& dir, const std::string& script, const std::string& options) {
    // The temporary stream closes at the end of this statement, so the script is fully written
    // before the binary starts.
    std::ofstream(dir / "script.txt") << script;
    const std::string command = std::string(SUDOKU_RUNNER) + " --headless --script " + (dir / "script.txt").string() +
                                " " + options + " >" + (dir / "out.txt").string() + " 2>" + (dir / "err.txt").string();
    const int status = std::system(command.c_str());
    RunResult result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.err = readFile(dir / "err.txt");
    return result;
}

int printedRoomPort(const fs::path& out) {
    const std::regex line("versus room: listening on [^ ]+:([0-9]+)");
    for (int i = 0; i < 6000; ++i) {
        std::smatch m;
        // The match results point into this string, so it has to be a named variable that outlives
        // them.
        const std::string text = readFile(out);
        if (std::regex_search(text, m, line)) return std::stoi(m[1]);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
}

DumpGate::DumpGate(fs::path fifo) : path_(std::move(fifo)) {
    // mkfifo fails when the path already exists.
    fs::remove(path_);
    EXPECT_EQ(::mkfifo(path_.c_str(), 0600), 0) << path_;
}

DumpGate::~DumpGate() {
    std::error_code ignored;
    fs::remove(path_, ignored);
}

std::optional<std::string> DumpGate::read(int runnerPid, int seconds) const {
    // Opened without waiting for the writer; on Linux the FIFO reports no
    // hang-up before a writer has come and gone, so poll waits for the dump.
    const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        ADD_FAILURE() << "cannot open " << path_;
        return std::nullopt;
    }
    std::string text;
    bool ended = false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!ended && std::chrono::steady_clock::now() < until) {
        pollfd waiting{fd, POLLIN, 0};
        // Waits in slices of 100 ms, so that the deadline and the runner's state are checked
        // regularly.
        if (::poll(&waiting, 1, 100) > 0) {
            char buffer[4096];
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got > 0) text.append(buffer, static_cast<std::size_t>(got));
            // A read of 0 means the writer has closed its end, so the dump is complete; a failed
            // read (-1) just goes round again.
            ended = got == 0;
            continue;
        }
        // Not there yet: is the runner still going? (Looked at, not reaped.)
        siginfo_t info{};
        // WNOWAIT leaves the exit status for finishRunner to collect. With WNOHANG the call also
        // succeeds while the child is running, and then si_pid stays 0.
        if (::waitid(P_PID, static_cast<id_t>(runnerPid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid != 0)
            break;
    }
    ::close(fd);
    if (!ended) {
        ADD_FAILURE() << "the runner did not write " << path_
                      << (std::chrono::steady_clock::now() < until ? ": it ended first" : " in time");
        return std::nullopt;
    }
    return text;
}

}  // namespace runner_harness
