// The stage list's numbers: which stage a button shows for a window, which
// button a touch finds, how a scroll step moves and shifts the window, and how
// the inertia decays.
#include <gtest/gtest.h>

#include <string>

#include "data/ProgressRules.h"
#include "screens/StageSelectRules.h"

using namespace stageselect;

TEST(StageSelectRules, StoredRowIsClampedToAnEvenRowOnThePath) {
    struct Case {
        int stored;
        int row;
    };
    for (const Case c :
         {Case{0, 0}, Case{2, 2}, Case{3, 2}, Case{100, 100}, Case{494, 494}, Case{495, 494}, Case{-1, 0}, Case{-7, 0},
          Case{496, 494}, Case{100000, 494}, Case{INT32_MIN, 0}, Case{INT32_MAX, 494}}) {
        EXPECT_EQ(progress::clampStageRow(c.stored), c.row) << c.stored;
    }
}

TEST(StageSelectRules, ButtonsRunAlongAWindingPath) {
    struct Case {
        int window;
        int row;
        int column;
        int stage;
    };
    for (const Case c : {
             Case{0, 0, 0, 1},
             Case{0, 0, 3, 4},
             Case{0, 1, 0, 8},
             Case{0, 1, 3, 5},
             Case{0, 2, 0, 9},
             Case{0, -1, 0, 0},
             Case{0, -4, 2, 0},  // below stage 1
             Case{100, 0, 0, 401},
             Case{100, 0, 3, 404},
             Case{100, 1, 0, 408},
             Case{100, 1, 3, 405},
             Case{100, -4, 0, 385},  // row 96 runs left to right
             Case{494, 5, 0, 2000},
             Case{494, 5, 3, 1997},
             Case{494, 4, 0, 1993},
             Case{494, 6, 0, 0},
             Case{494, 7, 3, 0},  // above stage 2000
             Case{350, 0, 0, 1401},
         }) {
        EXPECT_EQ(stageAt(c.window, c.row, c.column), c.stage) << c.window << " " << c.row << " " << c.column;
    }
}

TEST(StageSelectRules, TagsNumberTheButtonsBottomLeftFirst) {
    EXPECT_EQ(buttonTag(-4, 0), 0);
    EXPECT_EQ(buttonTag(0, 0), 16);
    EXPECT_EQ(buttonTag(7, 3), 47);
    for (int tag = 0; tag < kButtonCount; ++tag) {
        EXPECT_EQ(buttonTag(rowOfTag(tag), columnOfTag(tag)), tag);
    }
    EXPECT_EQ(buttonCentre(0, 0).x, 60.0f);
    EXPECT_EQ(buttonCentre(0, 0).y, 75.0f);
    EXPECT_EQ(buttonCentre(-4, 3).x, 420.0f);
    EXPECT_EQ(buttonCentre(-4, 3).y, -525.0f);
    // Tag to stage, through the path's direction: row 1 runs right to left.
    EXPECT_EQ(stageOfTag(buttonTag(1, 0), 0), 8);
    EXPECT_EQ(stageOfTag(buttonTag(1, 3), 0), 5);
    EXPECT_EQ(stageOfTag(buttonTag(0, 2), 2), 11);
    EXPECT_EQ(stageOfTag(-1, 0), 0);
    EXPECT_EQ(stageOfTag(48, 0), 0);
}

TEST(StageSelectRules, TouchFindsRowsBelowTheBottomRowWhileTheListIsPulledUp) {
    struct Case {
        float x;
        float y;  // in the container
        int tag;
    };
    for (const Case c : {
             Case{10.0f, 10.0f, 16},
             Case{479.0f, 149.0f, 19},
             Case{130.0f, 160.0f, 21},
             Case{10.0f, -1.0f, 12},  // just below row 0: row -1, not row 0
             Case{10.0f, -149.0f, 12},
             Case{10.0f, -151.0f, 8},
             Case{250.0f, -600.0f, 2},
             Case{10.0f, -601.0f, -1},  // below row -4
             Case{10.0f, 1200.0f, -1},  // above row 7
             Case{480.0f, 10.0f, -1},
             Case{-0.5f, 10.0f, -1},
         }) {
        EXPECT_EQ(tagAt(c.x, c.y), c.tag) << c.x << "," << c.y;
    }
}

TEST(StageSelectRules, ClearMarksReadOnlyTheStagesCharacter) {
    std::string record(2000, '0');
    record[5] = '1';
    record[1999] = '1';
    EXPECT_TRUE(isCleared(record, 6));
    EXPECT_TRUE(isCleared(record, 2000));
    EXPECT_FALSE(isCleared(record, 5));
    EXPECT_FALSE(isCleared(record, 0));
    EXPECT_FALSE(isCleared(record, 2001));
    EXPECT_FALSE(isCleared("1", 2));  // a short record
}

TEST(StageSelectRules, DigitsAndTheShownStarTotal) {
    const Digits zero = digitsOf(0);
    EXPECT_EQ(zero.count, 1);
    EXPECT_EQ(zero.units_first[0], 0);
    const Digits stage = digitsOf(1997);
    ASSERT_EQ(stage.count, 4);
    EXPECT_EQ(stage.units_first[0], 7);
    EXPECT_EQ(stage.units_first[3], 1);
    EXPECT_EQ(digitsOf(INT32_MAX).count, 10);
    EXPECT_EQ(shownStarTotal(1234567), 999999);
    EXPECT_EQ(shownStarTotal(42), 42);
    EXPECT_EQ(shownStarTotal(-5), 0);
}

TEST(StageSelectRules, FirstWindowStopsAtItsLowerEnd) {
    ScrollState state;
    const ScrollStep up = scrollBy(state, 20.0f);
    EXPECT_EQ(up.outcome, ScrollOutcome::BottomGuard);
    EXPECT_EQ(up.shift, 0);
    EXPECT_EQ(state.containerY, 0.0f);

    const ScrollStep down = scrollBy(state, -40.0f);
    EXPECT_EQ(down.outcome, ScrollOutcome::Moved);
    EXPECT_EQ(state.containerY, -40.0f);
    EXPECT_EQ(state.scrollY, -40.0f);
    // Back up: a step that would pass y = 0 is refused whole.
    EXPECT_EQ(scrollBy(state, 45.0f).outcome, ScrollOutcome::BottomGuard);
    EXPECT_EQ(state.containerY, -40.0f);
    EXPECT_EQ(scrollBy(state, 40.0f).outcome, ScrollOutcome::BottomGuard);
    EXPECT_EQ(scrollBy(state, 30.0f).outcome, ScrollOutcome::Moved);
    EXPECT_EQ(state.containerY, -10.0f);
}

TEST(StageSelectRules, DraggingDownPastThreeHundredPointsShiftsTwoRowsOn) {
    ScrollState state;
    int shifted = 0;
    for (int i = 0; i < 8; ++i) shifted += scrollBy(state, -40.0f).shift;
    // 320 points down: one shift at -320, the container rests again.
    EXPECT_EQ(shifted, 2);
    EXPECT_EQ(state.window, 2);
    EXPECT_EQ(state.containerY, 0.0f);
    EXPECT_EQ(state.scrollY, 0.0f);
    // Going back up past 250 returns to the first window, resting at -50:
    // the rows stay where they were on the screen.
    for (int i = 0; i < 7; ++i) shifted += scrollBy(state, 40.0f).shift;
    EXPECT_EQ(shifted, 0);
    EXPECT_EQ(state.window, 0);
    EXPECT_EQ(state.containerY, -50.0f);
    EXPECT_EQ(state.scrollY, -50.0f);
}

TEST(StageSelectRules, MiddleWindowsShiftBothWays) {
    ScrollState state;
    shiftWindow(state, 100);
    EXPECT_EQ(state.window, 100);
    EXPECT_EQ(state.containerY, 0.0f);
    for (int i = 0; i < 8; ++i) scrollBy(state, 40.0f);
    EXPECT_EQ(state.window, 98);
    EXPECT_EQ(state.containerY, 0.0f);
    // A bottom guard inside the path steps a window back.
    state.containerY = 150.0f * 98.0f - 10.0f;
    const ScrollStep guard = scrollBy(state, 20.0f);
    EXPECT_EQ(guard.outcome, ScrollOutcome::BottomGuard);
    EXPECT_EQ(guard.shift, -2);
    EXPECT_EQ(state.window, 96);
}

TEST(StageSelectRules, LastWindowHoldsAtMinusThreeHundredTwenty) {
    ScrollState state;
    shiftWindow(state, kLastWindow);
    for (int i = 0; i < 20; ++i) {
        const ScrollStep step = scrollBy(state, -40.0f);
        EXPECT_EQ(step.shift, 0);
    }
    EXPECT_EQ(state.window, kLastWindow);
    EXPECT_EQ(state.containerY, kLastWindowStop);
    EXPECT_EQ(state.scrollY, kLastWindowStop);
    // A step that would pass the stop lands on it, never beyond.
    state.containerY = state.scrollY = -300.0f;
    EXPECT_EQ(scrollBy(state, -40.0f).outcome, ScrollOutcome::TopGuard);
    EXPECT_EQ(state.containerY, kLastWindowStop);
    // From there the list can be pulled back toward stage 1: after 620 points
    // the window shifts and the container rests, the rows where they were.
    int shifted = 0;
    for (int i = 0; i < 15; ++i) shifted += scrollBy(state, 40.0f).shift;
    EXPECT_EQ(shifted, 0);
    EXPECT_EQ(state.containerY, 280.0f);
    EXPECT_EQ(scrollBy(state, 40.0f).shift, -2);
    EXPECT_EQ(state.window, kLastWindow - 2);
    EXPECT_EQ(state.containerY, 0.0f);
}

TEST(StageSelectRules, InertiaDecaysThreeAFrameAndScrollsATenth) {
    float speed = 10.0f;
    InertiaStep step = inertiaFrame(speed);
    EXPECT_TRUE(step.gliding);
    EXPECT_FLOAT_EQ(speed, 7.0f);
    EXPECT_FLOAT_EQ(step.step, 0.7f);
    step = inertiaFrame(speed);
    EXPECT_FLOAT_EQ(speed, 4.0f);
    step = inertiaFrame(speed);
    EXPECT_TRUE(step.gliding);
    EXPECT_FLOAT_EQ(speed, 1.0f);
    step = inertiaFrame(speed);
    EXPECT_FALSE(step.gliding);
    EXPECT_FLOAT_EQ(step.step, 0.0f);

    float exact = -3.0f;
    step = inertiaFrame(exact);
    EXPECT_TRUE(step.gliding);
    EXPECT_FLOAT_EQ(exact, 0.0f);
    EXPECT_FLOAT_EQ(step.step, 0.0f);
}
