// Pictures decoded by the browser. The browser decodes only asynchronously, so
// every picture is decoded before the game can ask for it: the content's and
// the data folder's before the game starts (web/Page.js), a downloaded one
// before its transfer is reported done (WebPlatform.js, `http`). The pixels
// are kept by the file's bytes; a decode here looks the same bytes up and
// copies the pixels out.
#include <emscripten.h>

#include <cstdint>

#include "engine/platform/Platform.h"

// Width and height of the decoded picture whose file is exactly these bytes;
// 0 when the page has none.
EM_JS(int, web_image_find, (const std::uint8_t* bytes, int size, int* width, int* height), {
    const found = Module.webPlatform.findPicture(HEAPU8.subarray(bytes, bytes + size));
    if (!found) return 0;
    HEAP32[width >> 2] = found.width;
    HEAP32[height >> 2] = found.height;
    return 1;
});

EM_JS(void, web_image_copy, (const std::uint8_t* bytes, int size, std::uint8_t* out), {
    const found = Module.webPlatform.findPicture(HEAPU8.subarray(bytes, bytes + size));
    if (found) HEAPU8.set(found.rgba, out);
});

namespace engine::platform {
namespace {

class BrowserDecoder : public ImageDecoder {
public:
    std::optional<Pixels> decode(ImageFormat /*format*/, std::span<const std::uint8_t> bytes,
                                 const ImageLimits& limits) override {
        int width = 0;
        int height = 0;
        const int size = static_cast<int>(bytes.size());
        if (web_image_find(bytes.data(), size, &width, &height) == 0 || width <= 0 || height <= 0) return std::nullopt;
        if (width > limits.maxSide || height > limits.maxSide ||
            static_cast<std::int64_t>(width) * height > limits.maxPixels) {
            return std::nullopt;
        }
        Pixels pixels;
        pixels.width = width;
        pixels.height = height;
        pixels.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
        web_image_copy(bytes.data(), size, pixels.rgba.data());
        return pixels;
    }
};

}  // namespace

ImageDecoder& imageDecoder() {
    static BrowserDecoder decoder;
    return decoder;
}

}  // namespace engine::platform
