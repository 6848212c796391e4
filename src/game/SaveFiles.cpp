/*
 * Turns the two parts of a game in progress into bytes and back, and checks that what was read
 * back belongs together. The board travels as text tokens through SavedBoard, the undo history as
 * a fixed-size binary image through History. Decoding the history checks size, then count and
 * position, then the ranges of the entries within the count. The last two functions compare an
 * already decoded history with a level and with a decoded board, so they rely on those checks
 * having passed.
 */
#include "game/SaveFiles.h"

#include <span>

#include "game/SudokuData.h"

namespace game {
namespace {

// Offsets of the history file's parallel arrays.
constexpr std::size_t kCountOffset = 0;
constexpr std::size_t kPositionOffset = 4;
constexpr std::size_t kSelXOffset = 8;
// With 100 entries the arrays start at 8, 108, 208, 608, 1008 and 1108. A board takes 12 * 81 =
// 972 bytes, so the file ends at 1108 + 97200 = 98308, which the assertion below holds the layout
// to.
constexpr std::size_t kSelYOffset = kSelXOffset + kHistoryCapacity;
constexpr std::size_t kFullOffset = kSelYOffset + kHistoryCapacity;
constexpr std::size_t kKeyOffset = kFullOffset + 4 * kHistoryCapacity;
constexpr std::size_t kMemoOffset = kKeyOffset + 4 * kHistoryCapacity;
constexpr std::size_t kBoardOffset = kMemoOffset + kHistoryCapacity;
constexpr std::size_t kCellBytes = 12;
constexpr std::size_t kEntryBoardBytes = kCellBytes * kHistoryCells;
static_assert(kBoardOffset + kEntryBoardBytes * kHistoryCapacity == kHistoryFileSize);

constexpr std::uint32_t kMemoBitsMask = 0x1ff;

// Writes the low byte first whatever the machine's own byte order: 0x01020304 becomes 04 03 02 01.
// The four bytes must already exist in the string, as nothing is appended.
void putU32(std::string& bytes, std::size_t offset, std::uint32_t value) {
    for (int k = 0; k < 4; ++k) bytes[offset + static_cast<std::size_t>(k)] = static_cast<char>(value >> (8 * k));
}

std::uint32_t getU32(std::string_view bytes, std::size_t offset) {
    std::uint32_t value = 0;
    // The step through unsigned char keeps a byte such as 0xFF from being sign-extended over the
    // higher bits.
    for (int k = 0; k < 4; ++k)
        value |= std::uint32_t{static_cast<unsigned char>(bytes[offset + static_cast<std::size_t>(k)])} << (8 * k);
    return value;
}

// Bytes FF FF FF FF come back as -1, so a negative count or position reaches the caller's check as
// a negative number.
std::int32_t getI32(std::string_view bytes, std::size_t offset) {
    return static_cast<std::int32_t>(getU32(bytes, offset));
}

std::int8_t getI8(std::string_view bytes, std::size_t offset) { return static_cast<std::int8_t>(bytes[offset]); }

bool inRange(int value, int low, int high) { return value >= low && value <= high; }

bool cellInRange(const CellSnapshot& cell) {
    // The state test relies on the CELL_ constants being consecutive from CELL_BLANK to
    // CELL_MULTI_WRONG. A memo bit above bit 8 would mean a digit beyond 9 and fails the cell.
    return inRange(cell.x, 0, 8) && inRange(cell.y, 0, 8) && inRange(cell.num, 0, 9) && inRange(cell.answer, 0, 9) &&
           inRange(cell.state, CELL_BLANK, CELL_MULTI_WRONG) && (cell.memoBits & ~kMemoBitsMask) == 0;
}

bool entryInRange(const HistoryEntry& entry) {
    if (!inRange(entry.selX, 0, 8) || !inRange(entry.selY, 0, 8)) return false;
    for (const CellSnapshot& cell : entry.board) {
        if (!cellInRange(cell)) return false;
    }
    return true;
}

// The entries a resume can reach: those within the count.
std::span<const HistoryEntry> validEntries(const History& history) {
    // The count must already lie within the array. Entries after the current position are included
    // too, because a redo can reach them.
    return {history.entries.data(), static_cast<std::size_t>(history.count)};
}

}  // namespace

std::string encodeBoardFile(const SavedBoard& board) {
    std::string text;
    // Room for about four bytes a cell; a board with many long memos just makes the string grow.
    text.reserve(board.size() * 4);
    for (const SavedCell& cell : board) {
        if (cell.state == CELL_ENTERED) {
            text += std::to_string(cell.num);
        } else if (cell.state == CELL_MEMO) {
            text += 'M';
            for (int k = 0; k < 9; ++k) {
                // Bits 1 and 6 (0x42) give "M27".
                if (cell.memoBits & (1u << k)) text += static_cast<char>('1' + k);
            }
        } else {
            // Given cells end up here as well, so the text alone cannot tell them from blanks; the
            // reader needs the level's givens.
            text += '0';
        }
        text += ',';
    }
    return text;
}

SavedBoard decodeBoardFile(std::string_view text, const GivenCells& given) {
    SavedBoard board{};
    std::size_t index = 0;
    for (const char c : text) {
        if (index >= board.size()) break;
        SavedCell& cell = board[index];
        // Only a comma moves to the next cell. It is tested before the given cells are skipped,
        // otherwise the index would stick at the first given cell and the rest of the file would
        // be lost.
        if (c == ',') {
            ++index;
        } else if (given[index]) {
            continue;
        } else if (c == 'M') {
            // Starts the cell afresh, dropping a digit or memos read earlier in the same token.
            cell = SavedCell{CELL_MEMO, 0, 0};
        } else if (c >= '1' && c <= '9') {
            // In "M27" the M makes the cell a memo, then 2 sets bit 1 and 7 sets bit 6. Without
            // the M each digit replaces the one before, so "12" reads as an entered 2.
            const int digit = c - '0';
            if (cell.state == CELL_MEMO) {
                cell.memoBits |= 1u << (digit - 1);
            } else {
                cell = SavedCell{CELL_ENTERED, static_cast<std::int8_t>(digit), 0};
            }
        }
    }
    // A memo cell keeps at least one memo; one without any is blank again.
    for (SavedCell& cell : board) {
        // savedCellOf() treats an empty memo the same way, which lets historyShowsBoard() compare
        // the two cell by cell.
        if (cell.state == CELL_MEMO && cell.memoBits == 0) cell = {};
    }
    return board;
}

std::string encodeHistoryFile(const History& history) {
    // Sized in full up front, so the writes below go to fixed offsets in any order.
    std::string bytes(kHistoryFileSize, '\0');
    putU32(bytes, kCountOffset, static_cast<std::uint32_t>(history.count));
    putU32(bytes, kPositionOffset, static_cast<std::uint32_t>(history.position));
    for (std::size_t e = 0; e < history.entries.size(); ++e) {
        const HistoryEntry& entry = history.entries[e];
        bytes[kSelXOffset + e] = static_cast<char>(entry.selX);
        bytes[kSelYOffset + e] = static_cast<char>(entry.selY);
        // The fields lie in parallel arrays, not entry by entry: the flags of entry 2 are at 208 +
        // 8 = 216, while its board starts at 1108 + 2 * 972 = 3052.
        putU32(bytes, kFullOffset + 4 * e, static_cast<std::uint32_t>(entry.fullFlags));
        putU32(bytes, kKeyOffset + 4 * e, static_cast<std::uint32_t>(entry.keyTypes));
        bytes[kMemoOffset + e] = static_cast<char>(entry.memoMode);
        std::size_t offset = kBoardOffset + kEntryBoardBytes * e;
        for (const CellSnapshot& cell : entry.board) {
            bytes[offset] = static_cast<char>(cell.x);
            bytes[offset + 1] = static_cast<char>(cell.y);
            bytes[offset + 2] = static_cast<char>(cell.num);
            bytes[offset + 3] = static_cast<char>(cell.answer);
            putU32(bytes, offset + 4, static_cast<std::uint32_t>(cell.state));
            putU32(bytes, offset + 8, cell.memoBits);
            offset += kCellBytes;
        }
    }
    return bytes;
}

std::optional<History> decodeHistoryFile(std::string_view bytes) {
    // The readers below do no bounds checks of their own; this exact size is what keeps their
    // offsets inside the data.
    if (bytes.size() != kHistoryFileSize) return std::nullopt;
    History history;
    history.count = getI32(bytes, kCountOffset);
    history.position = getI32(bytes, kPositionOffset);
    // Must come before validEntries(), which builds its span from the count.
    if (!history.consistent()) return std::nullopt;
    for (std::size_t e = 0; e < history.entries.size(); ++e) {
        HistoryEntry& entry = history.entries[e];
        entry.selX = getI8(bytes, kSelXOffset + e);
        entry.selY = getI8(bytes, kSelYOffset + e);
        entry.fullFlags = getI32(bytes, kFullOffset + 4 * e);
        entry.keyTypes = getI32(bytes, kKeyOffset + 4 * e);
        entry.memoMode = getI8(bytes, kMemoOffset + e);
        std::size_t offset = kBoardOffset + kEntryBoardBytes * e;
        for (CellSnapshot& cell : entry.board) {
            cell.x = getI8(bytes, offset);
            cell.y = getI8(bytes, offset + 1);
            cell.num = getI8(bytes, offset + 2);
            cell.answer = getI8(bytes, offset + 3);
            cell.state = getI32(bytes, offset + 4);
            cell.memoBits = getU32(bytes, offset + 8);
            offset += kCellBytes;
        }
    }
    // Only entries within the count can fail the file; odd bytes in unused slots do not cost the
    // player the history.
    for (const HistoryEntry& entry : validEntries(history)) {
        if (!entryInRange(entry)) return std::nullopt;
    }
    return history;
}

SavedCell savedCellOf(const CellSnapshot& cell) {
    if (cell.state == CELL_ENTERED) return {CELL_ENTERED, cell.num, 0};
    // A memo cell with no bits left falls through to blank, as it does when the board file is
    // read.
    if (cell.state == CELL_MEMO && cell.memoBits != 0) return {CELL_MEMO, 0, cell.memoBits};
    return {};
}

bool historyFitsStage(const History& history, const std::array<CellSnapshot, kBoardCells>& stage) {
    for (const HistoryEntry& entry : validEntries(history)) {
        for (std::size_t i = 0; i < stage.size(); ++i) {
            const CellSnapshot& cell = entry.board[i];
            const CellSnapshot& level = stage[i];
            const bool given = level.state == CELL_GIVEN;
            // Givens must match both ways: a given missing from the history is refused, and so is
            // one the level does not have.
            if (cell.x != level.x || cell.y != level.y || (cell.state == CELL_GIVEN) != given) return false;
            // The digit is compared only on given cells. On the others it is the player's own and
            // may differ from entry to entry, so the answer identifies the level instead.
            if (given ? cell.num != level.num : cell.answer != level.answer) return false;
        }
    }
    return true;
}

bool historyShowsBoard(const History& history, const SavedBoard& board) {
    // With no entries there is none for current() to return.
    if (history.count == 0) return true;
    const HistoryEntry& shown = history.current();
    for (std::size_t i = 0; i < board.size(); ++i) {
        // Reducing the snapshot to its saved form makes a given cell compare as blank, which is
        // how decodeBoardFile() leaves it.
        if (savedCellOf(shown.board[i]) != board[i]) return false;
    }
    return true;
}

}  // namespace game
