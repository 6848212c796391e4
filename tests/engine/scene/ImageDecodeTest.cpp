// Pictures are decoded only in the formats the game ships and only up to a
// size a screen can use; the size is checked in the file's header, before any
// pixel memory is asked for.
#include "engine/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace {

using engine::Image;

std::vector<std::uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Real files: two pictures of the asset pack and hand-made headers (see the
// image fuzz target's seed corpus).
std::string corpusFile(const std::string& name) { return std::string(IMAGE_CORPUS_DIR) + "/" + name; }

void putBigEndian(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

TEST(ImageDecode, ShippedFormatsDecode) {
    for (const char* name : {"small.png", "small.webp"}) {
        const auto image = Image::loadFromFile(corpusFile(name));
        ASSERT_TRUE(image.has_value()) << name;
        EXPECT_GT(image->getWidth(), 0);
        EXPECT_EQ(image->getPixels().size(), static_cast<std::size_t>(image->getWidth()) * image->getHeight() * 4);
        EXPECT_EQ(image->getPath(), corpusFile(name));
    }
}

TEST(ImageDecode, OtherFormatsDoNotDecode) {
    // A valid 2 x 2 BMP: SDL_image reads it, the game does not ship it.
    EXPECT_FALSE(Image::loadFromFile(corpusFile("not_shipped.bmp")).has_value());
    EXPECT_FALSE(Image::decode(fileBytes(corpusFile("not_shipped.bmp"))).has_value());
}

TEST(ImageDecode, NoPixelsOrTooManyDoNotDecode) {
    EXPECT_FALSE(Image::loadFromFile(corpusFile("zero_width.png")).has_value());
    // 25 bytes claiming 1 x 268435456 pixels.
    EXPECT_FALSE(Image::loadFromFile(corpusFile("huge_claim.png")).has_value());

    // The small PNG with its header claiming one row more than the limit allows.
    std::vector<std::uint8_t> png = fileBytes(corpusFile("small.png"));
    ASSERT_GE(png.size(), 24u);
    putBigEndian(png, 16, 4096);
    putBigEndian(png, 20, 4097);
    EXPECT_FALSE(Image::decode(png).has_value());
}

// A caller's cap on a side: a picture at the cap decodes, one pixel longer is
// refused, and a header claiming a huge picture is refused before any pixel
// is decoded (its body here is not even a picture).
TEST(ImageDecode, APictureLongerThanTheCallersSideDoesNotDecode) {
    for (const char* name : {"small.png", "small.webp"}) {
        const std::vector<std::uint8_t> bytes = fileBytes(corpusFile(name));
        const auto whole = Image::decode(bytes);
        ASSERT_TRUE(whole.has_value()) << name;
        const std::int64_t side = std::max(whole->getWidth(), whole->getHeight());
        EXPECT_TRUE(Image::decode(bytes, "", side).has_value()) << name;
        EXPECT_FALSE(Image::decode(bytes, "", side - 1).has_value()) << name;
        EXPECT_FALSE(Image::loadFromFile(corpusFile(name), side - 1).has_value()) << name;
    }
    std::vector<std::uint8_t> claim = fileBytes(corpusFile("small.png"));
    claim.resize(24);
    putBigEndian(claim, 16, 4096);
    putBigEndian(claim, 20, 4096);
    claim.resize(1u << 20, 0x55);
    EXPECT_FALSE(Image::headerFits(claim, 512));
    EXPECT_FALSE(Image::decode(claim, "", 512).has_value());
    EXPECT_TRUE(Image::headerFits(fileBytes(corpusFile("small.png")), 512));
    EXPECT_FALSE(Image::headerFits(fileBytes(corpusFile("not_shipped.bmp"))));
}

TEST(ImageDecode, CutShortOrEmptyDoesNotDecode) {
    const std::vector<std::uint8_t> png = fileBytes(corpusFile("small.png"));
    for (const std::size_t length : {std::size_t{0}, std::size_t{8}, std::size_t{23}, png.size() / 2}) {
        EXPECT_FALSE(Image::decode(std::span(png).first(length)).has_value()) << length << " bytes";
    }
}

// A picture loaded on demand is checked as it loads, the same files refused,
// and gives the very pixels of a plain load when they are first asked for.
TEST(ImageDecode, OnDemandGivesThePixelsOfAPlainLoad) {
    const testsupport::TempDir dir("image_test");
    const std::vector<std::uint8_t> png = fileBytes(corpusFile("small.png"));
    const std::string cut = dir.write("cut.png", std::string(png.begin(), png.begin() + png.size() / 2));
    for (const std::string& path : {corpusFile("small.png"), corpusFile("small.webp"), corpusFile("huge_claim.png"),
                                    corpusFile("zero_width.png"), corpusFile("not_shipped.bmp"), cut,
                                    dir.path() + "missing.png"}) {
        const auto plain = Image::loadFromFile(path);
        const auto onDemand = Image::loadOnDemand(path);
        ASSERT_EQ(onDemand.has_value(), plain.has_value()) << path;
        if (!plain) continue;
        EXPECT_EQ(onDemand->getWidth(), plain->getWidth()) << path;
        EXPECT_EQ(onDemand->getHeight(), plain->getHeight()) << path;
        EXPECT_EQ(onDemand->getPath(), path);
        EXPECT_EQ(onDemand->getPixels(), plain->getPixels()) << path;
        EXPECT_EQ(onDemand->getPixels(), plain->getPixels()) << path << " (asked again)";
    }
}

}  // namespace
