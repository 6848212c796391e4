#pragma once
// How long a connected peer may keep the room's one seat without playing its
// part: it must say hello soon after connecting, finish each frame it begins,
// and send whole frames often enough. Only whole frames count as being heard
// from, so a peer that drips bytes, pings without a hello or stops halfway
// through a frame is found out. Pure: time is passed in (seconds).
#include <cstddef>

namespace room {

struct PeerDeadlines {
    // As long as a silent peer may stay: a runner whose first frames are slow
    // (a window starting on a busy machine) still gets its hello in.
    double helloSeconds = 5.0;   // from connecting to a whole hello
    double frameSeconds = 3.0;   // from a frame's first byte to its last
    double silentSeconds = 5.0;  // between whole frames
};

class PeerWatch {
public:
    PeerWatch() = default;
    PeerWatch(PeerDeadlines deadlines, double now);

    // What one read brought: the whole frames taken, whether the peer has said
    // hello by now, and the bytes of a frame begun and not yet finished.
    void read(double now, std::size_t wholeFrames, bool helloSeen, std::size_t partialBytes);
    // Whether the peer has overstayed one of its deadlines at `now`.
    bool expired(double now) const;

private:
    PeerDeadlines deadlines_;
    double connectedAt_ = 0.0;
    double lastWholeFrame_ = 0.0;
    double partialSince_ = 0.0;
    bool partial_ = false;
    bool helloSeen_ = false;
};

}  // namespace room
