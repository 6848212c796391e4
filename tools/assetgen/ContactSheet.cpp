/*
 * Reads generated pictures back from disk and lays them out as labelled thumbnails on one PNG.
 * writeContactSheet filters and sorts the job paths, sizes the sheet from their number, then loads
 * each picture with loadImage, scales it into its cell and saves the result through savePng. It
 * works from the files and not from the jobs' drawing code, so they have to be written before it
 * is called.
 */
#include "ContactSheet.h"

#include "Text.h"

#include <png.h>
#include <webp/decode.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace assetgen {

// The extension picks the decoder: ".webp" goes to libwebp, anything else is taken for PNG. A
// missing file yields no bytes, which the decoder rejects. out is replaced only after decoding has
// worked, so it keeps its content on failure.
bool loadImage(const std::filesystem::path& path, Canvas& out) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (path.extension() == ".webp") {
        uint8_t* data = WebPDecodeRGBA(bytes.data(), bytes.size(), &w, &h);
        if (!data) return false;
        rgba.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        WebPFree(data);
    } else {
        png_image img{};
        img.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_memory(&img, bytes.data(), bytes.size())) return false;
        // Set between the two libpng calls: the first fills in the file's own format, and this
        // asks for 8-bit RGBA instead. The buffer size below depends on it.
        img.format = PNG_FORMAT_RGBA;
        rgba.resize(PNG_IMAGE_SIZE(img));
        if (!png_image_finish_read(&img, nullptr, rgba.data(), 0, nullptr)) return false;
        w = static_cast<int>(img.width);
        h = static_cast<int>(img.height);
    }
    out = Canvas(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
            out.blendPixel(x, y, Color{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f}, 1.0f);
        }
    }
    return true;
}

void savePng(const Canvas& canvas, const std::filesystem::path& path) {
    const auto bytes = encodePng(canvas);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void writeContactSheet(const std::filesystem::path& contentDir, const std::vector<AssetJob>& jobs,
                       const std::string& prefix, const std::string& outPng) {
    // The filter is a comma-separated list of path prefixes; "-prefix" leaves one out.
    std::vector<std::string> include, exclude;
    // "a/,-a/b" includes "a/" and excludes "a/b". Without a further comma the item runs to the
    // end, and start then becomes size + 1, which ends the loop. Empty items are skipped.
    for (size_t start = 0; start <= prefix.size();) {
        const size_t comma = std::min(prefix.find(',', start), prefix.size());
        const std::string item = prefix.substr(start, comma - start);
        if (!item.empty() && item[0] == '-')
            exclude.push_back(item.substr(1));
        else if (!item.empty())
            include.push_back(item);
        start = comma + 1;
    }
    auto matches = [](const std::string& path, const std::vector<std::string>& list) {
        // rfind from position 0 can match only at the start, so this tests for a prefix without
        // searching the whole path.
        return std::any_of(list.begin(), list.end(), [&](const std::string& p) { return path.rfind(p, 0) == 0; });
    };
    std::vector<std::string> paths;
    for (const auto& j : jobs)
        if (j.kind == AssetKind::Image && (include.empty() || matches(j.path, include)) && !matches(j.path, exclude))
            paths.push_back(j.path);
    std::sort(paths.begin(), paths.end());
    const int cell = 170, label = 14, cols = 10;
    // Rounds up: 23 pictures give (23 + 9) / 10 = 3 rows.
    const int rows = static_cast<int>((paths.size() + cols - 1) / cols);
    Canvas sheet(cols * cell, std::max(1, rows) * (cell + label));
    sheet.fillRect(0, 0, static_cast<float>(sheet.width()), static_cast<float>(sheet.height()), rgb(0x808080));
    Fonts& fonts = Fonts::forThisThread();
    TextStyle style;
    style.font = FontId::SansRegular;
    style.size = 10;
    style.fill = rgb(0xffffff);
    for (size_t i = 0; i < paths.size(); ++i) {
        // Picture 12 goes to column 2 of row 1, at x = 340 and y = 184.
        const int cx = static_cast<int>(i % cols) * cell, cy = static_cast<int>(i / cols) * (cell + label);
        for (int y = 0; y < cell - 4; y += 8)
            for (int x = 0; x < cell - 4; x += 8)
                if (((x + y) / 8) % 2 == 0)
                    sheet.fillRect(static_cast<float>(cx + 2 + x), static_cast<float>(cy + 2 + y), 8, 8, rgb(0x9a9a9a));
        Canvas img;
        // A picture that does not load leaves its checkerboard cell empty and without a name, and
        // the others keep their places.
        if (!loadImage(contentDir / paths[i], img)) continue;
        // Shrinks to fit but never enlarges: a side of 340 gives 164 / 340, about 0.48, while a
        // small icon stays at 1.
        const float scale =
            std::min(1.0f, static_cast<float>(cell - 6) / static_cast<float>(std::max(img.width(), img.height())));
        const float w = static_cast<float>(img.width()) * scale, h = static_cast<float>(img.height()) * scale;
        sheet.draw(img, static_cast<float>(cx) + (cell - w) / 2, static_cast<float>(cy) + (cell - h) / 2, scale);
        fonts.draw(sheet, paths[i], static_cast<float>(cx + 3), static_cast<float>(cy + cell + label - 3), style,
                   Align::Left);
    }
    savePng(sheet, outPng);
}

}  // namespace assetgen
