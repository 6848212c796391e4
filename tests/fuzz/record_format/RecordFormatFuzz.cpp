// The text of a record file through every conversion the save store applies
// to it: numbers, pieces, clear records, the device identifier.
#include <cstdlib>

#include "FuzzInput.h"
#include "data/ClearRecord.h"
#include "data/DeviceId.h"
#include "data/RecordFile.h"
#include "data/RecordFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::textOf(data, size);
    const std::string stored = record::textBeforeZero(std::string(text));
    if (stored.find('\0') != std::string::npos) std::abort();

    record::toInt32(stored);
    record::toInt64(stored);
    record::splitPieces(stored);

    // What a record of three numbers reads back as after it was written again.
    const auto ints = record::readInt32s(stored, 3);
    if (ints.size() != 3) std::abort();
    if (record::readInt32s(record::formatInts({ints[0], ints[1], ints[2]}), 3) != ints) std::abort();
    const auto longs = record::readInt64s(stored, 2);
    if (longs.size() != 2) std::abort();
    if (record::readInt64s(record::formatInt64s({longs[0], longs[1]}), 2) != longs) std::abort();
    record::saturatingAdd(ints[0], ints[1]);

    // As a clear record: padded, marked at a position the text picks.
    const std::string padded = clear::padded(stored);
    if (padded.size() < static_cast<std::size_t>(clear::kStageCount)) std::abort();
    const int position = ints[0] % (clear::kStageCount + 2) - 1;
    const std::string marked = clear::marked(stored, position);
    if (position >= 0 && position < clear::kStageCount && !clear::isCleared(marked, position)) std::abort();
    const int count = clear::clearedCount(marked);
    if (count < 0 || count > clear::kStageCount) std::abort();

    // As the device identifier.
    uuid::needsNewIdentifier(stored);
    if (uuid::shortForm(stored).size() > uuid::kShortLength) std::abort();
    return 0;
}
