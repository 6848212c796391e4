/*
 * Treats a difficulty's progress as text with one character per stage and returns changed copies,
 * so the caller has to store the result.
 */
#include "data/ClearRecord.h"

#include <algorithm>

#include "data/SaveKind.h"

namespace clear {

bool isClearRecordKind(int kind) { return kind >= SAVE_SELECT_EASY && kind <= SAVE_SELECT_MASTER; }

std::string padded(std::string record) {
    if (record.size() < static_cast<std::size_t>(kStageCount)) record.resize(kStageCount, '0');
    return record;
}

std::string marked(std::string record, int position) {
    if (position < 0 || position >= kStageCount) return record;
    // Padding makes the index below valid: position 1999 on an empty record hits the last of 2000
    // characters.
    record = padded(std::move(record));
    record[static_cast<std::size_t>(position)] = '1';
    return record;
}

bool isCleared(std::string_view record, int position) {
    if (position < 0 || static_cast<std::size_t>(position) >= record.size()) return false;
    return record[static_cast<std::size_t>(position)] != '0';
}

int clearedCount(std::string_view record) {
    // Characters past the limit are cut off first, so a record of 2005 ones counts as 2000.
    const auto used = record.substr(0, std::min<std::size_t>(record.size(), kStageCount));
    return static_cast<int>(std::count(used.begin(), used.end(), '1'));
}

}  // namespace clear
