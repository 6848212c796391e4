/*
 * Holds the arithmetic of the stage list without any drawing: places on the winding path, tags and
 * stages converted into each other, and the rules for scrolling. The layer passes its motion in as
 * a ScrollState; scrollBy changes it in place and reports by how many rows the window moved, so
 * that the caller knows when to relabel.
 */
#include "screens/StageSelectRules.h"

#include <algorithm>
#include <cmath>

namespace stageselect {
namespace {

constexpr int kMaxShownStars = 999999;

// Rounds down and not towards zero, so a point just below row 0 falls in row -1 and one left of
// the list in column -1.
int floorDiv(float value, float step) { return static_cast<int>(std::floor(value / step)); }

}  // namespace

Point buttonCentre(int row, int column) {
    return {kFirstColumnX + kColumnWidth * static_cast<float>(column),
            kFirstRowY + kRowHeight * static_cast<float>(row)};
}

// Mirroring is its own inverse, so the same call turns a column into a path position. In C++ -1 %
// 2 is -1, so row -1 rightly counts as odd.
int columnOfPath(int absoluteRow, int pathPosition) {
    return absoluteRow % 2 == 0 ? pathPosition : kColumns - 1 - pathPosition;
}

// In window 0, row 1 and column 3 give path position 0 and so stage 4 * 1 + 0 + 1 = 5, right above
// stage 4. Places off the path give 0.
int stageAt(int window, int row, int column) {
    const int absoluteRow = window + row;
    if (absoluteRow < 0 || absoluteRow >= kRowCount || column < 0 || column >= kColumns) return 0;
    // The path position is the column read in the row's direction.
    const int pathPosition = columnOfPath(absoluteRow, column);
    return kColumns * absoluteRow + pathPosition + 1;
}

int stageOfTag(int tag, int window) {
    if (tag < 0 || tag >= kButtonCount) return 0;
    return stageAt(window, rowOfTag(tag), columnOfTag(tag));
}

int tagAt(float x, float containerY) {
    const int column = floorDiv(x, kColumnWidth);
    const int row = floorDiv(containerY, kRowHeight);
    if (column < 0 || column >= kColumns || row < kFirstRow || row > kLastRow) return -1;
    return buttonTag(row, column);
}

bool isCleared(std::string_view clearRecord, int stage) {
    if (stage < 1 || stage > kStageCount) return false;
    const auto position = static_cast<std::size_t>(stage - 1);
    return position < clearRecord.size() && clearRecord[position] == '1';
}

Digits digitsOf(int value) {
    Digits digits;
    // A negative value is shown as 0, and the loop runs at least once, so 0 still has one digit.
    // 205 gives 5, 0, 2.
    int rest = std::max(value, 0);
    do {
        digits.units_first[static_cast<std::size_t>(digits.count++)] = rest % 10;
        rest /= 10;
    } while (rest > 0);
    return digits;
}

int shownStarTotal(int total) { return std::clamp(total, 0, kMaxShownStars); }

void shiftWindow(ScrollState& state, int delta) {
    state.window += delta;
    // The old offset is dropped and not carried over: each shift starts again from the new
    // window's rest.
    state.containerY = state.window == 0 ? kFirstWindowRest : 0.0f;
    state.scrollY = state.containerY;
}

ScrollStep scrollBy(ScrollState& state, float step) {
    const float windowBase = kRowHeight * static_cast<float>(state.window);
    // Nothing lies below stage 1: the list stops or steps back a window.
    if (step + state.containerY - windowBase >= 0.0f) {
        if (state.window == 0) return {ScrollOutcome::BottomGuard, 0};
        shiftWindow(state, -kWindowStep);
        return {ScrollOutcome::BottomGuard, -kWindowStep};
    }
    // Nothing lies above stage 2000: the last window holds at -320. The
    // distance moved is held with the container, so that pulling back later
    // shifts the window exactly when the rows line up again.
    if (step < 0.0f && state.window == kLastWindow && state.scrollY + step < kLastWindowStop) {
        state.containerY = kLastWindowStop;
        state.scrollY = kLastWindowStop;
        return {ScrollOutcome::TopGuard, 0};
    }
    state.scrollY += step;
    state.containerY += step;

    // Returning here keeps the last window from reaching the upward shift further down.
    if (state.window == kLastWindow && state.scrollY <= 0.0f) return {ScrollOutcome::Moved, 0};
    if (state.window == kWindowStep && state.containerY > kSecondWindowReturn) {
        shiftWindow(state, -kWindowStep);
        return {ScrollOutcome::Moved, -kWindowStep};
    }
    if (state.scrollY > kShiftDistance && state.window >= 1) {
        shiftWindow(state, -kWindowStep);
        return {ScrollOutcome::Moved, -kWindowStep};
    }
    if (state.scrollY < -kShiftDistance && state.window <= kLastWindow) {
        shiftWindow(state, kWindowStep);
        return {ScrollOutcome::Moved, kWindowStep};
    }
    return {ScrollOutcome::Moved, 0};
}

// The speed shrinks towards zero from either side and stops there, so a glide never turns round.
// Once it is smaller than one decay step the glide is over.
InertiaStep inertiaFrame(float& speed) {
    if (std::fabs(speed) < kSpeedDecay) return {};
    if (speed > 0.0f)
        speed = std::max(speed - kSpeedDecay, 0.0f);
    else
        speed = std::min(speed + kSpeedDecay, 0.0f);
    return {true, speed / kInertiaDivisor};
}

}  // namespace stageselect
