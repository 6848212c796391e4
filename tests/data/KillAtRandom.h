#pragma once
// Kills a writing child process with SIGKILL at a random instant.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <random>
#include <thread>

// Forks a child that runs `writeForEver` (which never returns), waits until it
// has started, kills it after 0 to maxDelayMicros microseconds and reaps it.
inline void killWriterAtRandom(std::mt19937& random, int maxDelayMicros, const std::function<void()>& writeForEver) {
    int started[2];
    ASSERT_EQ(::pipe(started), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(started[0]);
        const char byte = 1;
        (void)!::write(started[1], &byte, 1);
        writeForEver();
        ::_exit(0);
    }
    ::close(started[1]);
    char byte = 0;
    ASSERT_EQ(::read(started[0], &byte, 1), 1);
    ::close(started[0]);
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<int>(0, maxDelayMicros)(random)));
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
}
