/*
 * Moves a position through a fixed array of board snapshots and packs the keypad's flags for them.
 * append writes an entry, while undo and redo only shift the position; the caller then reads the
 * entry there and puts it on the board.
 */
#include "game/History.h"

#include <algorithm>

namespace game {

std::int32_t packFullFlags(const int (&full)[9]) {
    std::int32_t packed = 0;
    for (int k = 0; k < 9; ++k) {
        if (full[k] != 0) packed |= std::int32_t{1} << k;
    }
    return packed;
}

bool fullFlag(std::int32_t packed, int k) { return ((packed >> k) & 1) != 0; }

std::int32_t packKeyTypes(const NumKeyType (&types)[9]) {
    std::int32_t packed = 0;
    // Neighbours overlap: type 2 at key 0 sets bit 1, which reads back as type 1 at key 1.
    for (int k = 0; k < 9; ++k) packed |= (static_cast<std::int32_t>(types[k]) & 3) << k;
    return packed;
}

int keyTypeOf(std::int32_t packed, int k) { return (packed >> k) & 1; }

void History::append(const HistoryEntry& entry) {
    if (position + 1 < count) count = position + 1;
    if (count >= kHistoryCapacity) {
        // With 100 entries, all move down one place, the new one goes to index 99 and count
        // returns to 100.
        std::move(entries.begin() + 1, entries.end(), entries.begin());
        count = kHistoryCapacity - 1;
    }
    if (count < 0) count = 0;
    entries[static_cast<std::size_t>(count)] = entry;
    position = count;
    if (count < kHistoryCapacity) ++count;
}

bool History::undo() {
    if (position < 1) return false;
    --position;
    return true;
}

bool History::redo() {
    if (position >= count - 1) return false;
    ++position;
    return true;
}

bool History::consistent() const {
    if (count < 0 || count > kHistoryCapacity) return false;
    if (count == 0) return position == 0;
    return position >= 0 && position < count;
}

}  // namespace game
