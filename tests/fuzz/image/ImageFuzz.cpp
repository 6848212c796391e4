// An image file's bytes: a picture of the size its pixels hold, or nothing;
// with a cap on a side (as the catalogue's pictures have), a picture within
// it, the same one as without the cap.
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
    constexpr int kSide = 64;
    const auto capped = engine::Image::decode(fuzz::bytesOf(data, size), {}, kSide);
    // What decodes passed the header's check first.
    if (capped && !engine::Image::headerFits(fuzz::bytesOf(data, size), kSide)) std::abort();
    if (capped) {
        if (capped->getWidth() > kSide || capped->getHeight() > kSide) std::abort();
        if (!image || image->getPixels() != capped->getPixels()) std::abort();
    } else if (image && image->getWidth() <= kSide && image->getHeight() <= kSide) {
        std::abort();
    }
    return 0;
}
