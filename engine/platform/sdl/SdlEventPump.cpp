/*
 * Hands out SDL events one at a time and decides, once per round of polling, whether SDL's queue
 * is refilled first. A round opens with the first poll and closes when the queue is found empty.
 * Without an X11 socket from watch, inputMayWait answers true, so every round pumps.
 */
#include "engine/platform/sdl/SdlEventPump.h"

#include <SDL_syswm.h>
#include <poll.h>

namespace engine::platform::sdl {

void EventPump::watch(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11 ||
        info.info.x11.display == nullptr) {
        return;
    }
    connection_ = ConnectionNumber(info.info.x11.display);
}

bool EventPump::inputMayWait() const {
    if (connection_ < 0) return true;
    pollfd connection{connection_, POLLIN, 0};
    return ::poll(&connection, 1, 0) != 0;  // data, a hang-up or an error: SDL sees to it
}

bool EventPump::poll(SDL_Event& event) {
    if (!inRound_) {
        inRound_ = true;
        // With the connection quiet, the counter goes from 1 to 14 without a pump and the
        // fifteenth round pumps.
        if (mustPump_ || ++roundsSincePump_ >= kRoundsBetweenPumps || inputMayWait()) {
            SDL_PumpEvents();
            ++pumps_;
            mustPump_ = false;
            roundsSincePump_ = 0;
        }
    }
    // Events other threads pushed are there pumped or not.
    if (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) return true;
    inRound_ = false;
    return false;
}

}  // namespace engine::platform::sdl
