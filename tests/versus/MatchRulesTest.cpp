/*
 * Checks the rules of a two-player match as plain functions, without scene or network. Received
 * records are turned into fields of a MultiState; the leave, drop and finish rules then read and
 * clear those fields and return a result. In these functions kUndecided means that there is
 * nothing new to apply, also when the match was decided earlier. The rest covers what the screen
 * shows: clamped counts, gauge, clock warnings, the opponent's name and flag.
 */
#include "versus/MatchRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Utf8.h"

namespace versus {
namespace {

TEST(MatchRules, EachRecordOfTheOtherPlayerSetsItsFieldAndOthersWaitAtTheHead) {
    // The head record, then what must come of it. -1 for command, column and row means that no
    // move was stored, which is also how a fresh state starts.
    struct Case {
        Record head;
        bool consumed;
        std::optional<int> stage;
        int enemyRight, cmd, col, row;
        bool finish, lost, leave;
    };
    // Records 204 to 210 are consumed even when their values are refused, so a bad one can't hold
    // up the queue. 206 and 207 store commands 4 and 5, with column and row in 0 to 8. Types that
    // belong elsewhere are left at the head and change nothing.
    const std::vector<Case> cases = {
        {{204, 7, 0}, true, 7, 0, -1, -1, -1, false, false, false},
        {{204, 127, 0}, true, 127, 0, -1, -1, -1, false, false, false},
        {{204, 0, 0}, true, std::nullopt, 0, -1, -1, -1, false, false, false},  // no such level
        {{204, -3, 0}, true, std::nullopt, 0, -1, -1, -1, false, false, false},
        {{205, 12, 0}, true, std::nullopt, 12, -1, -1, -1, false, false, false},
        {{205, -3, 0}, true, std::nullopt, 0, -1, -1, -1, false, false, false},  // clamped
        {{205, 127, 0}, true, std::nullopt, 81, -1, -1, -1, false, false, false},
        {{206, 3, 8}, true, std::nullopt, 0, 4, 3, 8, false, false, false},
        {{207, 0, 0}, true, std::nullopt, 0, 5, 0, 0, false, false, false},
        {{206, 9, 0}, true, std::nullopt, 0, -1, -1, -1, false, false, false},  // off the board: ignored
        {{207, 0, -1}, true, std::nullopt, 0, -1, -1, -1, false, false, false},
        {{206, -128, 127}, true, std::nullopt, 0, -1, -1, -1, false, false, false},
        {{208, 0, 0}, true, std::nullopt, 0, -1, -1, -1, false, true, false},
        {{209, 0, 0}, true, std::nullopt, 0, -1, -1, -1, false, false, true},
        {{210, 0, 0}, true, std::nullopt, 0, -1, -1, -1, true, false, false},
        {{200, 0, 0}, false, std::nullopt, 0, -1, -1, -1, false, false, false},  // the match start's
        {{201, 0, 0}, false, std::nullopt, 0, -1, -1, -1, false, false, false},
        {{203, 0, 0}, false, std::nullopt, 0, -1, -1, -1, false, false, false},  // blocks the queue
        {{211, 0, 0}, false, std::nullopt, 0, -1, -1, -1, false, false, false},
    };
    for (const Case& c : cases) {
        // A fresh state for each record, so that a field set by one case can't pass for the effect
        // of the next.
        MultiState state;
        const RecordEffect effect = consumeRecord(c.head, state);
        SCOPED_TRACE(testing::Message() << c.head.type << " " << c.head.value1 << " " << c.head.value2);
        EXPECT_EQ(effect.consumed, c.consumed);
        EXPECT_EQ(effect.stage, c.stage);
        EXPECT_EQ(state.m_iEnemyRight, c.enemyRight);
        EXPECT_EQ(state.m_iEnemyCmd, c.cmd);
        EXPECT_EQ(state.m_iEnemyCol, c.col);
        EXPECT_EQ(state.m_iEnemyRow, c.row);
        EXPECT_EQ(state.m_bEnemyFinish, c.finish);
        EXPECT_EQ(state.m_bEnemyLost, c.lost);
        EXPECT_EQ(state.m_bEnemyLeave, c.leave);
    }
}

TEST(MatchRules, CountsAreShownWithinTheTotalAndTheGaugeNeverDividesByZero) {
    struct Case {
        int count, total, shown;
        float fill;
        int tens, ones;
    };
    // The count is clamped to 0 up to the total before it is used: 60 of 45 shows 45 and a full
    // gauge, and 9 of 45 fills 9 / 45 = 0.2. A total of 0 gives an empty gauge.
    const std::vector<Case> cases = {
        {0, 45, 0, 0.0f, 0, 0},  {9, 45, 9, 0.2f, 0, 9}, {45, 45, 45, 1.0f, 4, 5}, {60, 45, 45, 1.0f, 4, 5},
        {-3, 45, 0, 0.0f, 0, 0}, {5, 0, 0, 0.0f, 0, 0},  {81, 81, 81, 1.0f, 8, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shownCount(c.count, c.total), c.shown) << c.count << "/" << c.total;
        EXPECT_FLOAT_EQ(gaugeFill(c.count, c.total), c.fill) << c.count << "/" << c.total;
        const CountDigits digits = countDigits(shownCount(c.count, c.total));
        EXPECT_EQ(digits.tens, c.tens);
        EXPECT_EQ(digits.ones, c.ones);
    }
    // Called without the clamp to show that the digits have limits of their own: the tens stop at
    // 9, and a negative number shows as 0.
    EXPECT_EQ(countDigits(150).tens, 9) << "two digits at most";
    EXPECT_EQ(countDigits(-1).ones, 0);
}

TEST(MatchRules, TimeUpDecidesByCountsOnTheTickThatFindsZero) {
    EXPECT_EQ(decideByCounts(31, 30), kWin);
    EXPECT_EQ(decideByCounts(30, 30), kDraw);
    EXPECT_EQ(decideByCounts(0, 1), kLose);

    int remaining = 10;
    std::vector<bool> warnings;
    MultiResult result = kUndecided;
    // Ten ticks bring the clock from 10 to 0 and the eleventh finds 0 and decides. The warning
    // follows the value a tick finds: none at 10, one for each of 9 to 1, none at 0. Equal counts
    // of 30 make it a draw.
    for (int tick = 0; tick < 11 && result == kUndecided; ++tick) {
        const ClockTick t = tickMatchClock(remaining, kUndecided, 30, 30);
        warnings.push_back(t.warn);
        result = t.result;
    }
    EXPECT_EQ(result, kDraw);
    EXPECT_EQ(warnings, (std::vector<bool>{false, true, true, true, true, true, true, true, true, true, false}));
    EXPECT_EQ(remaining, 0);

    remaining = 0;
    // Counts of 0 against 5 would be a loss, but the match is already won, so no new result comes
    // back and the clock stays at 0.
    EXPECT_EQ(tickMatchClock(remaining, kWin, 0, 5).result, kUndecided) << "decided once";
    EXPECT_EQ(remaining, 0);
}

TEST(MatchRules, TheOtherPlayerLeavingWinsAndDroppingLosesAfterTheGraceUnlessDecided) {
    MultiState leave;
    // The flag is an event: it is cleared whether or not it decides anything, so a leave seen
    // outside a match can't win the next one. That is why it is set again before each call.
    leave.m_bEnemyLeave = true;
    EXPECT_EQ(resolveLeave(leave, kUndecided, true), kWin);
    EXPECT_FALSE(leave.m_bEnemyLeave);
    leave.m_bEnemyLeave = true;
    EXPECT_EQ(resolveLeave(leave, kUndecided, false), kUndecided) << "no match running";
    EXPECT_FALSE(leave.m_bEnemyLeave) << "cleared in any case";
    leave.m_bEnemyLeave = true;
    EXPECT_EQ(resolveLeave(leave, kLose, true), kUndecided);

    // Dropped: nothing for just under a second, then the loss.
    MultiState drop;
    drop.m_bEnemyLost = true;
    float frames = 0;
    MultiResult result = kUndecided;
    // The bound of 200 frames ends the loop if no result ever comes.
    while (result == kUndecided && frames < 200) {
        result = resolveDropOrFinish(drop, 1.0f / 60.0f, kUndecided, true);
        ++frames;
    }
    EXPECT_EQ(result, kLose);
    // Adding 1/60 as a float sixty times may land just under or over one second, so a frame either
    // way is accepted.
    EXPECT_GE(frames, 59);
    EXPECT_LE(frames, 61);
    EXPECT_FALSE(drop.m_bEnemyLost);
    // The timer goes back to 0 with the flag, so a later drop gets its full second again.
    EXPECT_FLOAT_EQ(drop.m_fEnemyLostTime, 0.0f);

    // Dropped and then left within the second: the leave is seen first and wins.
    MultiState both;
    both.m_bEnemyLost = true;
    // Half a second is within the grace, so the drop stays pending and its time is kept in the
    // state.
    EXPECT_EQ(resolveDropOrFinish(both, 0.5f, kUndecided, true), kUndecided);
    both.m_bEnemyLeave = true;
    EXPECT_EQ(resolveLeave(both, kUndecided, true), kWin);
    // 0.5 + 0.6 s is past the grace and would be a loss, but the win is passed in as the current
    // result. The pending drop is still cleared. The caller has to resolve the leave first for
    // this to hold.
    EXPECT_EQ(resolveDropOrFinish(both, 0.6f, kWin, true), kUndecided) << "already decided";
    EXPECT_FALSE(both.m_bEnemyLost);

    // Finished first: the gauge fills and the player loses at once.
    MultiState finish;
    finish.m_bEnemyFinish = true;
    finish.m_iMultiTotal = 47;
    // No time passes here, so finishing has no grace. The opponent's count is raised to the total
    // of 47, which fills the gauge.
    EXPECT_EQ(resolveDropOrFinish(finish, 0.0f, kUndecided, true), kLose);
    EXPECT_EQ(finish.m_iEnemyRight, 47);
    EXPECT_FALSE(finish.m_bEnemyFinish);
}

TEST(MatchRules, TheOtherPlayersNameAndFlagAreShownSafely) {
    struct Case {
        std::string received;
        std::string shown;
    };
    // Spaces are trimmed at the ends and kept inside; a name with nothing left becomes "player2".
    // A long name keeps 15 characters and gets an ellipsis as the sixteenth.
    const std::vector<Case> names = {
        {"Mina", "Mina"},
        {"", "player2"},
        {"   ", "player2"},
        {"  Bo b ", "Bo b"},
        {"Bob\x01\n\x7f", "Bob"},        // control characters dropped
        {"Bob\xff", "Bob\xEF\xBF\xBD"},  // a broken byte shows as the replacement mark
        {"\xE2\x80\xAE"
         "evil",
         "evil"},                                                       // no direction overrides
        {"\xED\x95\x9C\xEA\xB8\x80", "\xED\x95\x9C\xEA\xB8\x80"},       // Korean kept
        {std::string(40, 'x'), std::string(15, 'x') + "\xE2\x80\xA6"},  // cut with an ellipsis
    };
    for (const Case& c : names) EXPECT_EQ(shownName(c.received), c.shown) << c.received;
    std::string emoji;
    for (int i = 0; i < 63; ++i) emoji += "\xF0\x9F\x8E\x89";
    // Each of these 63 characters takes four bytes. The length is compared after decoding, so the
    // limit counts characters and a cut can't split one.
    EXPECT_EQ(engine::decodeUtf8(shownName(emoji)).size(), kShownNameLength);

    EXPECT_EQ(flagImage("kr"), "nationflag/kr.png");
    EXPECT_EQ(flagImage("none"), "nationflag/none.png");
    // Codes of the wrong length or with other characters fall back to the neutral flag, so a
    // received path such as "../save_1" never becomes part of the file name.
    for (const char* bad : {"", "../save_1", "k/r", "abcd", "k r", "\xff"}) {
        EXPECT_EQ(flagImage(bad), "nationflag/none.png") << bad;
    }
}

}  // namespace
}  // namespace versus
