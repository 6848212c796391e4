#pragma once
// Text pictures compared by their ink: HarfBuzz's own hb-view drawing of a
// text in a font, and a measure of how far two drawings of text lie apart.
// Two rasterisers never agree pixel for pixel (hinting, antialiasing), so a
// drawing is judged by being much nearer to the shaped reference than to the
// same text drawn unshaped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Image.h"

namespace engine::testing {

// Ink coverage 0..1 cropped to the box that holds all of it.
struct Ink {
    int width = 0;
    int height = 0;
    std::vector<float> cover;
    float at(int x, int y) const {
        return x < width && y < height ? cover[static_cast<std::size_t>(y * width + x)] : 0.0f;
    }
    float total() const {
        float sum = 0.0f;
        for (float c : cover) sum += c;
        return sum;
    }
};

// Ink of a region of an image; `coverAt` gives the coverage of one pixel.
inline Ink inkOf(const Image& image, int left, int top, int width, int height,
                 const std::function<float(const std::uint8_t* rgba)>& coverAt) {
    left = std::max(0, left);
    top = std::max(0, top);
    width = std::min(width, image.getWidth() - left);
    height = std::min(height, image.getHeight() - top);
    int minX = width, minY = height, maxX = -1, maxY = -1;
    std::vector<float> all(static_cast<std::size_t>(std::max(0, width) * std::max(0, height)));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p =
                image.getPixels().data() + (static_cast<std::size_t>(top + y) * image.getWidth() + left + x) * 4;
            const float c = std::clamp(coverAt(p), 0.0f, 1.0f);
            all[static_cast<std::size_t>(y * width + x)] = c;
            if (c > 0.25f) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    Ink ink;
    if (maxX < 0) return ink;
    ink.width = maxX - minX + 1;
    ink.height = maxY - minY + 1;
    for (int y = minY; y <= maxY; ++y) {
        for (int x = minX; x <= maxX; ++x) ink.cover.push_back(all[static_cast<std::size_t>(y * width + x)]);
    }
    return ink;
}

// Dark text on a light ground (hb-view's picture, a screenshot of a notice).
inline Ink darkInk(const Image& image, int left = 0, int top = 0, int width = -1, int height = -1) {
    if (width < 0) width = image.getWidth();
    if (height < 0) height = image.getHeight();
    return inkOf(image, left, top, width, height,
                 [](const std::uint8_t* p) { return 1.0f - (0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2]) / 255.0f; });
}

// Dark text on whatever light ground lies under it (a window picture): the
// lightest pixel of the region is taken as the bare ground.
inline Ink darkInkOnGround(const Image& image, int left, int top, int width, int height) {
    float ground = 0.0f;
    for (int y = std::max(0, top); y < std::min(image.getHeight(), top + height); ++y) {
        for (int x = std::max(0, left); x < std::min(image.getWidth(), left + width); ++x) {
            const std::uint8_t* p = image.getPixels().data() + (static_cast<std::size_t>(y) * image.getWidth() + x) * 4;
            ground = std::max(ground, 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2]);
        }
    }
    if (ground <= 0.0f) return Ink{};
    return inkOf(image, left, top, width, height, [ground](const std::uint8_t* p) {
        return 1.0f - (0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2]) / ground;
    });
}

// Text drawn into a transparent image: its alpha is its ink.
inline Ink alphaInk(const Image& image) {
    return inkOf(image, 0, 0, image.getWidth(), image.getHeight(),
                 [](const std::uint8_t* p) { return static_cast<float>(p[3]) / 255.0f; });
}

// The ink stretched to width x height and averaged over blocks of
// `block` x `block` pixels: two rasterisers' hinting moves strokes by a
// pixel or two and advances by a few over a line; shapes stay.
inline Ink coarse(const Ink& ink, int width, int height, int block) {
    Ink out;
    out.width = std::max(1, width / block);
    out.height = std::max(1, height / block);
    out.cover.assign(static_cast<std::size_t>(out.width * out.height), 0.0f);
    if (ink.width == 0 || ink.height == 0) return out;
    for (int y = 0; y < out.height * block; ++y) {
        for (int x = 0; x < out.width * block; ++x) {
            const int sx = std::min(ink.width - 1, x * ink.width / width);
            const int sy = std::min(ink.height - 1, y * ink.height / height);
            out.cover[static_cast<std::size_t>((y / block) * out.width + x / block)] +=
                ink.at(sx, sy) / static_cast<float>(block * block);
        }
    }
    return out;
}

// How far two drawings of text lie apart, 0 (same) to 1 (no ink in common):
// both stretched onto the box of `b`, each weighed to the same amount of ink
// (one rasteriser draws bolder strokes than another), and compared block by
// block.
inline float inkDistance(const Ink& a, const Ink& b, int block = 4) {
    const Ink ca = coarse(a, b.width, b.height, block);
    const Ink cb = coarse(b, b.width, b.height, block);
    const float ta = ca.total();
    const float tb = cb.total();
    if (ta <= 0.0f || tb <= 0.0f) return ta == tb ? 0.0f : 1.0f;
    float differing = 0.0f;
    for (std::size_t i = 0; i < ca.cover.size(); ++i) differing += std::abs(ca.cover[i] / ta - cb.cover[i] / tb);
    return differing / 2.0f;
}

// hb-view's drawing of `text` in the font file at `pixelSize`, black on white;
// `shaped` false draws the glyphs unshaped, one per character as the font maps
// them. Nothing when hb-view is missing or fails.
inline std::optional<Image> hbView(const std::filesystem::path& workDir, const std::string& text,
                                   const std::string& fontFile, int faceIndex, int pixelSize, bool shaped) {
    static int counter = 0;
    const std::string stem = "hbview_" + std::to_string(counter++);
    const std::filesystem::path textFile = workDir / (stem + ".txt");
    const std::filesystem::path picture = workDir / (stem + ".png");
    std::ofstream(textFile, std::ios::binary) << text;
    const std::string command = "hb-view --font-file='" + fontFile + "' --face-index=" + std::to_string(faceIndex) +
                                " --font-size=" + std::to_string(pixelSize) +
                                " --margin=8 --background=FFFFFF --foreground=000000 --output-format=png" +
                                (shaped ? "" : " --shapers=fallback") + " --text-file='" + textFile.string() +
                                "' --output-file='" + picture.string() + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0) return std::nullopt;
    return Image::loadFromFile(picture.string());
}

}  // namespace engine::testing
