/*
 * Checks the undo history: appending, undoing, redoing, its limit of 100 entries, and the packing
 * of flags and key looks into bits. Entries carry a marker number, so a test can tell which entry
 * stands at a place after others were dropped. A table of step strings is played into fresh
 * histories, while longer runs check the full buffer. The position is the index of the current
 * entry; an append cuts off what lies after it and makes the new entry current.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "game/History.h"

namespace {

// An entry told apart by its selected column (the marker) and one cell digit.
game::HistoryEntry entryMarked(int marker) {
    // The marker is split over small fields but kept whole in the state of cell 80. Marker 500
    // gives selX 0, selY 5, digit 0 and state 500.
    game::HistoryEntry e;
    e.selX = static_cast<std::int8_t>(marker % 100);
    e.selY = static_cast<std::int8_t>(marker / 100);
    e.board[40].num = static_cast<std::int8_t>(marker % 10);
    e.board[80].state = marker;
    return e;
}

// Reads the state because selX repeats after 100 markers: 0 and 100 would look the same there.
int markerOf(const game::HistoryEntry& e) { return e.board[80].state; }

// Steps of a history test: 'a' appends the next marker, 'u' undoes, 'r' redoes.
struct HistoryCase {
    // Used as the test's name, so it needs letters and digits only and must be unique in the
    // table.
    const char* name;
    const char* steps;
    int count;
    int position;
    int shownMarker;  // marker of the current entry
    bool undo;        // undo button enabled
    bool redo;        // redo button enabled
};

// Markers count the appends and are not reused after an undo. In "aaaauua" the two undos go back
// to position 1, and the fifth append puts marker 4 at position 2, so marker and position differ.
// What undo and redo return is ignored, which lets the steps run past either end.
game::History play(const char* steps) {
    game::History h;
    int next = 0;
    for (const char* s = steps; *s; ++s) {
        if (*s == 'a') h.append(entryMarked(next++));
        if (*s == 'u') h.undo();
        if (*s == 'r') h.redo();
    }
    return h;
}

std::string repeat(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

}  // namespace

class HistorySteps : public ::testing::TestWithParam<HistoryCase> {};

TEST_P(HistorySteps, CountPositionAndButtons) {
    const HistoryCase& c = GetParam();
    const game::History h = play(c.steps);
    EXPECT_EQ(h.count, c.count);
    EXPECT_EQ(h.position, c.position);
    EXPECT_EQ(markerOf(h.current()), c.shownMarker);
    EXPECT_EQ(h.undoEnabled(), c.undo);
    EXPECT_EQ(h.redoEnabled(), c.redo);
    EXPECT_TRUE(h.consistent());
}

INSTANTIATE_TEST_SUITE_P(
    Table, HistorySteps,
    ::testing::Values(HistoryCase{"FreshStage", "a", 1, 0, 0, false, false},
                      HistoryCase{"ThreeEntriesAfterTheStart", "aaaa", 4, 3, 3, true, false},
                      HistoryCase{"ThreeUndosReachTheStart", "aaaauuu", 4, 0, 0, false, true},
                      HistoryCase{"UndoAtTheStartDoesNothing", "aauuu", 2, 0, 0, false, true},
                      HistoryCase{"OneUndoEnablesBoth", "aaau", 3, 1, 1, true, true},
                      HistoryCase{"RedoBackToTheLast", "aaauur", 3, 1, 1, true, true},
                      HistoryCase{"RedoAtTheEndDoesNothing", "aaauurrr", 3, 2, 2, true, false},
                      HistoryCase{"NewEntryAfterUndoDropsTheRest", "aaaauua", 3, 2, 4, true, false},
                      HistoryCase{"NewEntryAtTheStartKeepsOnlyTheStart", "aaauua", 2, 1, 3, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(History, TheHundredAndFirstEntryDropsTheOldest) {
    const game::History h = play(repeat('a', 101).c_str());
    EXPECT_EQ(h.count, 100);
    EXPECT_EQ(h.position, 99);
    // Markers 0 to 100 were appended and 0 was dropped, so index i now holds marker i + 1.
    EXPECT_EQ(markerOf(h.entries[0]), 1);
    EXPECT_EQ(markerOf(h.entries[99]), 100);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(markerOf(h.entries[static_cast<std::size_t>(i)]), i + 1) << i;
}

TEST(History, NinetyNineUndosOfAFullHistoryReachTheOldestKeptEntryNotTheStart) {
    // Of the markers 0 to 104 the first five are dropped and 5 to 104 stay. From position 99 there
    // are 99 undos to position 0, and one more returns false.
    game::History h = play(repeat('a', 105).c_str());
    for (int i = 0; i < 99; ++i) EXPECT_TRUE(h.undo()) << i;
    EXPECT_FALSE(h.undo());
    EXPECT_EQ(h.position, 0);
    EXPECT_EQ(markerOf(h.current()), 5);
    EXPECT_FALSE(h.undoEnabled());
    EXPECT_TRUE(h.redoEnabled());
}

TEST(History, AppendingToAFullHistoryAfterAnUndoTruncatesInsteadOfDropping) {
    // The undo leaves position 98, so the append first cuts off marker 99 and then has room. The
    // count is 100 again and the oldest entry, marker 0, stays.
    game::History h = play((repeat('a', 100) + "u").c_str());
    h.append(entryMarked(500));
    EXPECT_EQ(h.count, 100);
    EXPECT_EQ(h.position, 99);
    EXPECT_EQ(markerOf(h.entries[0]), 0);
    EXPECT_EQ(markerOf(h.entries[98]), 98);
    EXPECT_EQ(markerOf(h.entries[99]), 500);
}

TEST(History, AnEntryKeepsEveryCellField) {
    game::HistoryEntry e;
    e.selX = 8;
    // Negative on purpose: the sign must survive the copy.
    e.selY = -1;
    e.fullFlags = 0x1ff;
    e.keyTypes = 0x155;
    e.memoMode = 1;
    for (int i = 0; i < game::kHistoryCells; ++i) {
        auto& cell = e.board[static_cast<std::size_t>(i)];
        cell.x = static_cast<std::int8_t>(i % 9);
        cell.y = static_cast<std::int8_t>(i / 9);
        cell.num = static_cast<std::int8_t>(i % 10);
        cell.answer = static_cast<std::int8_t>(i % 9 + 1);
        cell.state = i % 4;
        // Varies from cell to cell within the nine memo bits; cell 80 gets 560 & 0x1ff = 48.
        cell.memoBits = static_cast<std::uint32_t>(i * 7) & 0x1ffu;
    }
    game::History h;
    h.append(e);
    const game::HistoryEntry& back = h.current();
    EXPECT_EQ(back.selX, 8);
    EXPECT_EQ(back.selY, -1);
    EXPECT_EQ(back.fullFlags, 0x1ff);
    EXPECT_EQ(back.keyTypes, 0x155);
    EXPECT_EQ(back.memoMode, 1);
    for (int i = 0; i < game::kHistoryCells; ++i) {
        const auto& a = e.board[static_cast<std::size_t>(i)];
        const auto& b = back.board[static_cast<std::size_t>(i)];
        // The fields are listed by hand, so a field added to the cell is compared only once it is
        // named on both sides.
        EXPECT_EQ(std::tie(a.x, a.y, a.num, a.answer, a.state, a.memoBits),
                  std::tie(b.x, b.y, b.num, b.answer, b.state, b.memoBits))
            << i;
    }
}

TEST(History, ConsistencyOfCountAndPosition) {
    struct Case {
        int count;
        int position;
        bool ok;
    };
    // An empty history is consistent only at position 0. Otherwise the position must be at least 0
    // and below the count, and the count at most 100.
    for (const Case c : {Case{0, 0, true}, Case{0, 1, false}, Case{1, 0, true}, Case{1, 1, false}, Case{100, 99, true},
                         Case{101, 0, false}, Case{-1, 0, false}, Case{5, -1, false}}) {
        game::History h;
        h.count = c.count;
        h.position = c.position;
        EXPECT_EQ(h.consistent(), c.ok) << c.count << "/" << c.position;
    }
}

TEST(HistoryPacking, CompleteFlagsRoundTrip) {
    const int full[9] = {1, 0, 0, 1, 0, 0, 0, 0, 1};
    const std::int32_t packed = game::packFullFlags(full);
    // Flag k becomes bit k: keys 0, 3 and 8 give 1 + 8 + 256 = 265.
    EXPECT_EQ(packed, 0b100001001);
    for (int k = 0; k < 9; ++k) EXPECT_EQ(game::fullFlag(packed, k), full[k] != 0) << k;
}

TEST(HistoryPacking, KeyTypesRoundTripOutsideMemoModeOnly) {
    const NumKeyType normal[9] = {NUMKEY_NORMAL, NUMKEY_FULL,   NUMKEY_NORMAL, NUMKEY_NORMAL, NUMKEY_FULL,
                                  NUMKEY_NORMAL, NUMKEY_NORMAL, NUMKEY_NORMAL, NUMKEY_FULL};
    // A normal look is 0 and a full one is 1, so one bit a key is enough: keys 1, 4 and 8 set 2 +
    // 16 + 256 = 274.
    const std::int32_t packed = game::packKeyTypes(normal);
    EXPECT_EQ(packed, 0b100010010);
    for (int k = 0; k < 9; ++k) EXPECT_EQ(game::keyTypeOf(packed, k), static_cast<int>(normal[k])) << k;

    // A memo look (2) shifted by its index lands on the next key's bit.
    NumKeyType memo[9] = {};
    memo[0] = NUMKEY_MEMO;
    const std::int32_t memoPacked = game::packKeyTypes(memo);
    EXPECT_EQ(memoPacked, 0b10);
    // Key 0 has lost its memo look and key 1 reads as full, so packed looks can be trusted only
    // when no key had a memo look.
    EXPECT_EQ(game::keyTypeOf(memoPacked, 0), 0);
    EXPECT_EQ(game::keyTypeOf(memoPacked, 1), 1);
}
