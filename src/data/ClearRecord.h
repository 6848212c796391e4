#pragma once
// Clear record of a difficulty: one character per stage, '1' once stage i+1 has
// been cleared. Only the first 2000 characters count; longer text is kept.
#include <string>
#include <string_view>

namespace clear {

inline constexpr int kStageCount = 2000;

bool isClearRecordKind(int kind);  // 10-13

// Appends '0' until the record holds kStageCount characters.
std::string padded(std::string record);

// The record with position (0-based) set to '1'; padded first when shorter.
// Positions outside 0..kStageCount-1 leave the record as it is.
std::string marked(std::string record, int position);

// True when the character at position is anything but '0'; a position the
// record does not reach counts as not cleared.
bool isCleared(std::string_view record, int position);

// Number of '1' among the first kStageCount characters.
int clearedCount(std::string_view record);

}  // namespace clear
