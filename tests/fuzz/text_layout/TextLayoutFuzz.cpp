// A label's text laid out in lines with the installed fonts: the first byte
// picks the font size, the second the wrapping width, the rest is the text.
#include <cmath>
#include <cstdlib>

#include "FuzzInput.h"
#include "engine/Font.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    static const auto primary = engine::FontLibrary::getInstance().resolveSystemFont("Liberation Sans");
    if (!primary) return 0;
    const float fontSize = 1.0f + static_cast<float>(data[0] % 96);
    const float maxWidth = static_cast<float>(data[1]) * 2.0f;  // 0: no wrapping
    const std::string text(fuzz::textOf(data + 2, size - 2));
    const auto layout = engine::layoutText(text, *primary, fontSize, maxWidth);
    for (const auto& line : layout.lines) {
        if (!std::isfinite(line.width) || line.width < 0.0f) std::abort();
        for (const auto& run : line.runs) {
            if (!std::isfinite(run.x) || !std::isfinite(run.width)) std::abort();
        }
    }
    return 0;
}
