// Any bytes as UTF-8: the code points are valid ones, and encoding them again
// gives a text that decodes to the same code points.
#include <cstdlib>

#include "FuzzInput.h"
#include "engine/Utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(fuzz::textOf(data, size));
    const std::u32string points = engine::decodeUtf8(text);
    if (points.size() > text.size()) std::abort();
    for (const char32_t cp : points) {
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) std::abort();
    }
    const std::string again = engine::encodeUtf8(points);
    if (engine::decodeUtf8(again) != points) std::abort();
    return 0;
}
