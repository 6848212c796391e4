// SDL's event pump run only when it may find something: a quiet X connection
// is read now and then, data on it at the next round, pushed events at once.
#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "XServer.h"
#include "engine/platform/sdl/SdlEventPump.h"
// Last: Xlib's macros (None, Bool, ...) stay out of the other headers.
#include <SDL.h>
#include <SDL_syswm.h>

namespace {

using engine::platform::sdl::EventPump;

// One round of polling, as a frame makes it; the number of events of that type it gave.
int round(EventPump& pump, Uint32 type = SDL_FIRSTEVENT) {
    int events = 0;
    SDL_Event event;
    while (pump.poll(event)) {
        if (event.type == type) ++events;
    }
    return events;
}

class EventPumpTest : public testsupport::WithSuiteXServer<> {
protected:
    void SetUp() override {
        WithSuiteXServer::SetUp();
        if (IsSkipped()) return;
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
        window_ = SDL_CreateWindow("pump", 0, 0, 200, 200, SDL_WINDOW_SHOWN);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_EQ(SDL_GetWindowWMInfo(window_, &info), SDL_TRUE) << SDL_GetError();
        ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
        connection_ = ConnectionNumber(info.info.x11.display);
        windowId_ = std::to_string(info.info.x11.window);
        pump_.watch(window_);
        // The window's first events (mapped, exposed, focused) come in while
        // it settles; it has once it shows.
        const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while ((SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN) == 0 && std::chrono::steady_clock::now() < until) {
            waitForData(100);
            round(pump_);
        }
    }
    void TearDown() override {
        if (window_ != nullptr) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    // Whether the display connection has data within `milliseconds` (none is read).
    bool waitForData(int milliseconds) const {
        pollfd wait{connection_, POLLIN, 0};
        return ::poll(&wait, 1, milliseconds) > 0;
    }

    SDL_Window* window_ = nullptr;
    int connection_ = -1;
    std::string windowId_;
    EventPump pump_;
};

TEST_F(EventPumpTest, AQuietConnectionIsReadOnlyEveryFewRounds) {
    // Whatever the server still sends on its own is read first.
    while (waitForData(200)) round(pump_);
    const std::uint64_t before = pump_.pumps();
    constexpr int kRounds = 4 * EventPump::kRoundsBetweenPumps;
    int pumpedAtOnce = 0;
    for (int i = 0; i < kRounds; ++i) {
        if (waitForData(0)) ++pumpedAtOnce;  // a late word from the server is read at once
        round(pump_);
    }
    EXPECT_LE(pump_.pumps() - before, static_cast<std::uint64_t>(4 + pumpedAtOnce));
    EXPECT_GE(pump_.pumps() - before, 4u) << "the pump still runs now and then";
}

TEST_F(EventPumpTest, DataOnTheConnectionIsReadAtTheNextRound) {
    ASSERT_EQ(std::system("command -v xdotool >/dev/null"), 0) << "xdotool is missing (scripts/install-deps.sh)";
    while (waitForData(200)) round(pump_);
    ASSERT_EQ(std::system(("xdotool mousemove --window " + windowId_ + " 50 60").c_str()), 0);
    int motions = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (motions == 0 && std::chrono::steady_clock::now() < until) {
        if (!waitForData(1000)) continue;
        const std::uint64_t before = pump_.pumps();
        motions += round(pump_, SDL_MOUSEMOTION);
        EXPECT_EQ(pump_.pumps(), before + 1) << "data waiting: the round reads it";
    }
    EXPECT_GT(motions, 0) << "the pointer's move came through";
}

TEST_F(EventPumpTest, APictureShownAndPushedEventsNeedNoData) {
    while (waitForData(200)) round(pump_);
    round(pump_);
    std::uint64_t before = pump_.pumps();
    pump_.pictureShown();
    round(pump_);
    EXPECT_EQ(pump_.pumps(), before + 1) << "the round after a picture reads the connection";

    // An event pushed in the process is there at the next round, read or not.
    SDL_Event pushed{};
    pushed.type = SDL_USEREVENT;
    ASSERT_EQ(SDL_PushEvent(&pushed), 1);
    EXPECT_EQ(round(pump_, SDL_USEREVENT), 1);
}

// Where the display is not X11's the pump runs at every round, as SDL_PollEvent does.
TEST(EventPumpElsewhereTest, PumpsAtEveryRound) {
    EventPump pump;
    pump.watch(nullptr);
    for (int i = 0; i < 5; ++i) round(pump);
    EXPECT_EQ(pump.pumps(), 5u);
}

}  // namespace
