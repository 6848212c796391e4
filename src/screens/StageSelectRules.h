#pragma once
// The stage list's geometry and motion: 2000 stages on a winding path of 500
// rows of four, shown through 12 rows of recycled buttons (rows -4 to 7 of the
// window). The window row index is the absolute row shown in the bottom
// visible row while the container rests at y = 0; it moves two rows at a time.
// Plain numbers in and out; the screen applies them to its nodes.
#include <array>
#include <string_view>

#include "data/ClearRecord.h"

namespace stageselect {

inline constexpr int kStageCount = clear::kStageCount;
inline constexpr int kColumns = 4;
inline constexpr int kRowCount = kStageCount / kColumns;  // absolute rows 0-499
inline constexpr int kFirstRow = -4;                      // relative rows of the buttons
inline constexpr int kLastRow = 7;
inline constexpr int kButtonCount = (kLastRow - kFirstRow + 1) * kColumns;
inline constexpr int kTagOffset = 16;  // tag of row 0, column 0
inline constexpr int kLastWindow = 494;
inline constexpr int kWindowStep = 2;

inline constexpr float kColumnWidth = 120.0f;
inline constexpr float kRowHeight = 150.0f;
inline constexpr float kFirstColumnX = 60.0f;
inline constexpr float kFirstRowY = 75.0f;
inline constexpr float kListTop = 665.0f;  // above it is the header
inline constexpr float kShiftDistance = 300.0f;
inline constexpr float kLastWindowStop = -320.0f;
inline constexpr float kFirstWindowRest = -50.0f;
inline constexpr float kSecondWindowReturn = 250.0f;
inline constexpr float kIgnoredMoveStep = 50.0f;
inline constexpr float kTapTolerance = 15.0f;
inline constexpr float kSpeedDecay = 3.0f;
inline constexpr float kInertiaDivisor = 10.0f;

// Rows the three tabs jump to.
inline constexpr std::array<int, 3> kTabRows = {0, 200, 350};

struct Point {
    float x = 0.0f;
    float y = 0.0f;
};

// Tag of the button in relative row j (-4..7), column k (0..3): 0 to 47.
constexpr int buttonTag(int row, int column) { return kTagOffset + kColumns * row + column; }
// Relative row and column of a button tag (0-47).
constexpr int rowOfTag(int tag) { return tag / kColumns - kTagOffset / kColumns; }
constexpr int columnOfTag(int tag) { return tag % kColumns; }
// Centre of the button in the container.
Point buttonCentre(int row, int column);

// The column holding path position t of an absolute row: even rows run left
// to right, odd rows right to left.
int columnOfPath(int absoluteRow, int pathPosition);
// The stage (1-2000) shown by the button in relative row j, column k for the
// window, or 0 when that row lies beyond either end of the path.
int stageAt(int window, int row, int column);
// The stage a button tag starts for the window; 0 beyond the path's ends.
int stageOfTag(int tag, int window);

// The button tag under a point of the container (x, y in container space),
// rows and columns counted with floor division so that points below row 0
// find the rows beneath it. -1 when no button row or column lies there.
int tagAt(float x, float containerY);

// Whether the clear record marks the stage (1-2000) as cleared.
bool isCleared(std::string_view clearRecord, int stage);

// The decimal digits of a non-negative number, units first, and their count.
struct Digits {
    std::array<int, 10> units_first{};
    int count = 0;
};
Digits digitsOf(int value);
// The star total as the header shows it: capped at 999999, at least one digit.
int shownStarTotal(int total);

// Where the list stands: the container's y, the distance moved since the last
// relabel, and the window row.
struct ScrollState {
    float containerY = 0.0f;
    float scrollY = 0.0f;
    int window = 0;
};

// Moves the window by delta rows and rests the container: at y = 0, or at
// -50 in the first window (the path below stage 1 is not shown).
void shiftWindow(ScrollState& state, int delta);

enum class ScrollOutcome {
    BottomGuard,  // the list would pass its lower end; it may have shifted back
    TopGuard,     // the last rows are reached; the container is held there
    Moved,        // the container moved by the step (and may have shifted)
};
struct ScrollStep {
    ScrollOutcome outcome = ScrollOutcome::Moved;
    int shift = 0;  // window rows moved; the buttons need relabelling when not 0
};
// One scrolling step of s points, shared by dragging, the wheel and inertia.
ScrollStep scrollBy(ScrollState& state, float step);

// One frame of inertia: the speed moves 3 toward zero (3 or less becomes 0)
// and the step to scroll by is returned; 0 and not gliding below a speed of 3.
struct InertiaStep {
    bool gliding = false;
    float step = 0.0f;
};
InertiaStep inertiaFrame(float& speed);

}  // namespace stageselect
