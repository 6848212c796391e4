#include "PeerWatch.h"

namespace room {

PeerWatch::PeerWatch(PeerDeadlines deadlines, double now)
    : deadlines_(deadlines), connectedAt_(now), lastWholeFrame_(now) {}

void PeerWatch::read(double now, std::size_t wholeFrames, bool helloSeen, std::size_t partialBytes) {
    helloSeen_ = helloSeen_ || helloSeen;
    if (wholeFrames > 0) lastWholeFrame_ = now;
    // A frame's clock starts with its first byte: a read that finishes frames
    // and begins another starts it afresh.
    if (partialBytes == 0) {
        partial_ = false;
    } else if (!partial_ || wholeFrames > 0) {
        partial_ = true;
        partialSince_ = now;
    }
}

bool PeerWatch::expired(double now) const {
    if (!helloSeen_ && now - connectedAt_ >= deadlines_.helloSeconds) return true;
    if (partial_ && now - partialSince_ >= deadlines_.frameSeconds) return true;
    return now - lastWholeFrame_ >= deadlines_.silentSeconds;
}

}  // namespace room
