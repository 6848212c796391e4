#pragma once
// A private X server for tests that need a window: Xvfb on a display number
// it picks itself (-displayfd), stopped again when the object goes.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

extern char** environ;

namespace testsupport {

class XServer {
public:
    XServer() = default;
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    ~XServer() { stop(); }

    // Starts Xvfb and points DISPLAY at it. False with the reason when no
    // server could be started (then the caller skips).
    bool start(std::string& why) {
        int fds[2];
        if (::pipe(fds) != 0) {
            why = "no pipe";
            return false;
        }
        std::string fd = std::to_string(fds[1]);
        const char* argv[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen",  "0",
                              "1024x1024x24", "-nolisten",  "tcp",      "-noreset", nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        // Xvfb's chatter stays out of the test output.
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int spawned = ::posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char* const*>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        if (spawned != 0) {
            ::close(fds[0]);
            pid_ = 0;
            why = "Xvfb cannot be started (is the xvfb package installed?)";
            return false;
        }
        // The server writes its display number once it accepts clients (on a
        // busy machine that may take a while; a server that ended gives up).
        std::string number;
        pollfd wait{fds[0], POLLIN, 0};
        const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (std::chrono::steady_clock::now() < until) {
            const int ready = ::poll(&wait, 1, 1000);
            if (ready == 0) continue;
            char c = 0;
            if (ready < 0 || ::read(fds[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        ::close(fds[0]);
        if (number.empty()) {
            stop();
            why = "Xvfb did not come up";
            return false;
        }
        display_ = ":" + number;
        ::setenv("DISPLAY", display_.c_str(), 1);
        return true;
    }

    void stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
        pid_ = 0;
    }

    const std::string& display() const { return display_; }

private:
    pid_t pid_ = 0;
    std::string display_;
};

// The one server of a test suite: started by its SetUpTestSuite, stopped by
// its TearDownTestSuite; each test skips with the reason when it did not start.
class SuiteXServer {
public:
    static void start() {
        std::string why;
        skipReason() = server().start(why) ? std::string() : why;
    }
    static void stop() { server().stop(); }
    // Empty while the server runs.
    static std::string& skipReason() {
        static std::string reason;
        return reason;
    }

private:
    static XServer& server() {
        static XServer instance;
        return instance;
    }
};

// A fixture over Base whose suite has that one server; each test skips with
// the reason when it did not start.
template <typename Base = ::testing::Test>
class WithSuiteXServer : public Base {
protected:
    static void SetUpTestSuite() { SuiteXServer::start(); }
    static void TearDownTestSuite() { SuiteXServer::stop(); }
    void SetUp() override {
        const std::string& skipReason = SuiteXServer::skipReason();
        if (!skipReason.empty()) GTEST_SKIP() << "no X server: " << skipReason;
        Base::SetUp();
    }
};

}  // namespace testsupport
