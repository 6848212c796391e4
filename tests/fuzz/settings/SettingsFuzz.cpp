// The settings file's text: whatever entries it yields are written back and
// read again unchanged; a whole file's text yields those entries, or none
// past the file's limit.
#include <cstdlib>

#include "FuzzInput.h"
#include "engine/SettingsFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto values = engine::parseSettingsText(fuzz::textOf(data, size));
    if (engine::parseSettingsText(engine::formatSettingsText(values)) != values) std::abort();
    const auto fromFile = engine::parseSettingsFile(fuzz::textOf(data, size));
    if (size > engine::kMaxSettingsFileBytes ? !fromFile.empty() : fromFile != values) std::abort();
    return 0;
}
