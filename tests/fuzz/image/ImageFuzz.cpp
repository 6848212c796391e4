// An image file's bytes: a picture of the size its pixels hold, or nothing.
#include <cstdlib>

#include "FuzzInput.h"
#include "engine/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto image = engine::Image::decode(fuzz::bytesOf(data, size));
    if (image) {
        const auto pixels = static_cast<std::int64_t>(image->getWidth()) * image->getHeight();
        if (image->getWidth() < 1 || image->getHeight() < 1 || pixels > engine::Image::kMaxPixels) std::abort();
        if (image->getPixels().size() != static_cast<std::size_t>(pixels) * 4) std::abort();
    }
    return 0;
}
