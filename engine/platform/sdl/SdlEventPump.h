#pragma once
// SDL's events, with its pump run only when it may find something. Pumping
// reads the display connection, and a window sitting still would do that 60
// times a second for nothing. On X11 the pump runs when the connection has
// data, at the first round after a picture was shown (Xlib may have read
// events while it waited for the server), and every few rounds regardless (a
// signal's quit, the screen saver, anything else read out of turn). A pump
// reads every event there is, so none waits in Xlib between rounds.
// On other video drivers it runs at every round, as SDL_PollEvent does.
#include <SDL.h>

#include <cstdint>

namespace engine::platform::sdl {

class EventPump {
public:
    // Watches the display connection of `window` where it is X11's.
    void watch(SDL_Window* window);

    // The next event, as SDL_PollEvent. A round of polling lasts until it
    // returns false; the pump runs at most once a round, at its start.
    bool poll(SDL_Event& event);

    // A picture went out: the next round pumps.
    void pictureShown() { mustPump_ = true; }

    // Rounds that pumped, for tests and measurements.
    std::uint64_t pumps() const { return pumps_; }

    // However quiet the connection, a round pumps at least this often.
    static constexpr int kRoundsBetweenPumps = 15;

private:
    bool inputMayWait() const;

    int connection_ = -1;  // the X display's socket; -1: not watched
    bool inRound_ = false;
    bool mustPump_ = true;
    int roundsSincePump_ = 0;
    std::uint64_t pumps_ = 0;
};

}  // namespace engine::platform::sdl
