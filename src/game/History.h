#pragma once
// The undo history of a puzzle: up to 100 full snapshots of the board, and
// the entry the board shows. Appending after an undo drops the entries past
// the current one; appending to a full history drops the oldest. The fields
// are plain so the in-progress save can write and read every entry, also
// those past the count.
#include <array>
#include <cstdint>

#include "game/NumKeyType.h"

namespace game {

constexpr int kHistoryCapacity = 100;
constexpr int kHistoryCells = 81;

// One cell as it is kept in an entry and in the history file: 12 bytes.
struct CellSnapshot {
    std::int8_t x = 0;
    std::int8_t y = 0;
    std::int8_t num = 0;
    std::int8_t answer = 0;
    std::int32_t state = 0;
    std::uint32_t memoBits = 0;  // bit k = memo flag k; 0 for a cell without flags
};
static_assert(sizeof(CellSnapshot) == 12, "a cell snapshot is 12 bytes in the history file");

struct HistoryEntry {
    std::int8_t selX = 0;                             // selected column
    std::int8_t selY = 0;                             // selected row
    std::int32_t fullFlags = 0;                       // bit k set when digit k+1 is complete
    std::int32_t keyTypes = 0;                        // OR over k of (key type k << k)
    std::int8_t memoMode = 0;                         // 1 while memo mode is on
    std::array<CellSnapshot, kHistoryCells> board{};  // row-major
};

// Packs nine flags as bit k = flag k.
std::int32_t packFullFlags(const int (&full)[9]);
// Bit k of the packed flags, for k = 0..8.
bool fullFlag(std::int32_t packed, int k);
// Packs nine key types (0..3) by OR-ing each shifted left by its index. Only
// types 0 and 1 come back exactly; memo-mode looks are recomputed after a restore.
std::int32_t packKeyTypes(const NumKeyType (&types)[9]);
// The type of key k read back from the packed value: bit k, so 0 or 1.
int keyTypeOf(std::int32_t packed, int k);

struct History {
    int count = 0;     // valid entries, 0..100
    int position = 0;  // the entry the board shows, 0..count-1
    std::array<HistoryEntry, kHistoryCapacity> entries{};

    // Drops the entries after the position, drops the oldest when full, and
    // writes `entry` as the new last entry, which becomes the position.
    void append(const HistoryEntry& entry);
    // One entry back or forward; false (nothing changed) at either end.
    bool undo();
    bool redo();

    // The undo button reacts while there is an earlier entry to go back to,
    // the redo button while there is a later one.
    bool undoEnabled() const { return position >= 1; }
    bool redoEnabled() const { return position < count - 1; }

    // The entry the board shows; only meaningful while count > 0.
    const HistoryEntry& current() const { return entries[static_cast<std::size_t>(position)]; }
    // Count within 0..100 and, with entries, the position within them
    // (an empty history has position 0). A history read from a file must be.
    bool consistent() const;
    // Back to the empty history (entries past the count are left as they are).
    void clear() {
        count = 0;
        position = 0;
    }
};

}  // namespace game
