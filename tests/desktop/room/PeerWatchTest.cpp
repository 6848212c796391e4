// The deadlines a connected peer must keep, over chosen reads and times.
#include "room/PeerWatch.h"

#include <gtest/gtest.h>

#include <vector>

namespace room {
namespace {

// One report to the watch at time `at`: how many frames it completed, whether the hello has been
// seen by then, and how many bytes of an unfinished frame are left over.
struct Read {
    double at;
    std::size_t wholeFrames;
    bool helloSeen;
    std::size_t partialBytes;
};

struct Case {
    const char* what;
    std::vector<Read> reads;
    // A case makes one check, after its reads, so two sides of a limit need two cases.
    double checkedAt;
    bool expired;
};

TEST(PeerWatch, APeerKeepsItsSeatOnlyByWholeFramesAndAHelloInTime) {
    // Connected at 0: hello within 3 s, each frame within 2 s, a whole frame every 5 s.
    const std::vector<Case> cases{
        {"fresh", {}, 2.9, false},
        {"no hello in time", {}, 3.0, true},
        {"only pings, no hello", {{1, 1, false, 0}, {2, 1, false, 0}}, 3.0, true},
        {"a hello in time", {{0.5, 1, true, 0}}, 4.9, false},
        {"silent after the hello", {{0.5, 1, true, 0}}, 5.5, true},
        {"talking after the hello", {{0.5, 1, true, 0}, {4, 1, true, 0}, {8, 1, true, 0}}, 12.9, false},
        {"a frame begun, not finished", {{0.5, 1, true, 0}, {1, 0, true, 2}}, 3.0, true},
        {"a frame finished in time", {{0.5, 1, true, 0}, {1, 0, true, 2}, {2.5, 1, true, 0}}, 4.0, false},
        {"dripping a byte a second", {{1, 0, false, 1}, {2, 0, false, 2}}, 3.0, true},
        {"dripping after the hello", {{0.5, 1, true, 0}, {1, 0, true, 1}, {2, 0, true, 2}}, 3.0, true},
        {"a new frame begun after whole ones", {{0.5, 1, true, 0}, {1, 0, true, 3}, {2.9, 2, true, 1}}, 4.8, false},
        {"the new frame's own bound", {{0.5, 1, true, 0}, {1, 0, true, 3}, {2.9, 2, true, 1}}, 4.9, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PeerWatch watch({3.0, 2.0, 5.0}, 0.0);
        for (const Read& r : c.reads) watch.read(r.at, r.wholeFrames, r.helloSeen, r.partialBytes);
        // Limits are inclusive: with no hello the peer holds at 2.9 and has expired at exactly
        // 3.0. A frame's two seconds run from the read that began it, so bytes at 1 and 2 still
        // expire at 3.0. A read at 2.9 that completes frames and leaves a byte over starts a new
        // bound, which ends at 4.9.
        EXPECT_EQ(watch.expired(c.checkedAt), c.expired);
    }
}

}  // namespace
}  // namespace room
