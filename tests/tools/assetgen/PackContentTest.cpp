// The terms text property list, and that the generator makes the same bytes on every run.
#include "PackFixture.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <random>

namespace packtest {
namespace {

// Reads the file unchanged, so that two results can be compared byte for byte. A file that cannot
// be opened gives an empty string, not an error.
std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// <key>k</key> followed by <string>v</string>, in a plist <dict>.
std::map<std::string, std::string> plistStrings(const std::string& xml) {
    std::map<std::string, std::string> out;
    size_t pos = 0;
    while ((pos = xml.find("<key>", pos)) != std::string::npos) {
        const size_t keyEnd = xml.find("</key>", pos);
        // A failed search yields npos, and searching from npos fails again, so one check after the
        // three searches covers them all.
        const size_t valueStart = xml.find("<string>", keyEnd);
        const size_t valueEnd = xml.find("</string>", valueStart);
        if (keyEnd == std::string::npos || valueStart == std::string::npos || valueEnd == std::string::npos) break;
        // 5 and 8 are the lengths of "<key>" and "<string>". In <key>a</key><string>b</string> the
        // positions are pos 0, keyEnd 6, valueStart 12 and valueEnd 21, which cuts out "a" and
        // "b". Entities such as &amp; stay as written, and a repeated key keeps its last value.
        out[xml.substr(pos + 5, keyEnd - pos - 5)] = xml.substr(valueStart + 8, valueEnd - valueStart - 8);
        pos = valueEnd;
    }
    return out;
}

bool hasHangul(const std::string& utf8) {
    // Hangul syllables U+AC00..U+D7A3 are encoded with lead bytes 0xEA..0xED.
    for (size_t i = 0; i + 2 < utf8.size(); ++i) {
        // Where char is signed, the byte 0xEA reads as -22 and would never reach the range below.
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b >= 0xEA && b <= 0xED) return true;
    }
    return false;
}

TEST(AgreeText, IsAPropertyListWithEveryParagraphKey) {
    const std::string xml = readText(kContent / "raw/agree_k.xml");
    ASSERT_FALSE(xml.empty());
    EXPECT_EQ(xml.rfind("<?xml", 0), 0u);
    EXPECT_NE(xml.find("<plist version=\"1.0\">"), std::string::npos);
    EXPECT_NE(xml.find("<dict>"), std::string::npos);
    EXPECT_NE(xml.find("</plist>"), std::string::npos);
    const auto values = plistStrings(xml);
    // 61 agree_content keys (0 to 60) and 20 user_content keys (0 to 19). The map holds distinct
    // keys, so with all 81 found below there is no room for another.
    EXPECT_EQ(values.size(), 81u);
    for (int i = 0; i <= 60; ++i) {
        const std::string key = "agree_content_" + std::to_string(i);
        ASSERT_TRUE(values.count(key)) << key;
        EXPECT_TRUE(hasHangul(values.at(key))) << key;
    }
    for (int i = 0; i <= 19; ++i) {
        const std::string key = "user_content_" + std::to_string(i);
        ASSERT_TRUE(values.count(key)) << key;
        EXPECT_TRUE(hasHangul(values.at(key))) << key;
    }
    EXPECT_FALSE(values.count("agree_content_61"));
    EXPECT_FALSE(values.count("user_content_20"));
}

// Works on the raw text between the tags, where an ampersand may only begin one of three entities.
// A bare ">" is not looked for, as XML text allows it.
TEST(AgreeText, HasNoUnescapedMarkupInsideTexts) {
    const auto values = plistStrings(readText(kContent / "raw/agree_k.xml"));
    for (const auto& [key, text] : values) {
        EXPECT_EQ(text.find('<'), std::string::npos) << key;
        // Moves on one character after each hit, so "&amp;&lt;" is checked at both ampersands.
        for (size_t amp = text.find('&'); amp != std::string::npos; amp = text.find('&', amp + 1))
            EXPECT_TRUE(text.compare(amp, 5, "&amp;") == 0 || text.compare(amp, 4, "&lt;") == 0 ||
                        text.compare(amp, 4, "&gt;") == 0)
                << key;
    }
}

TEST(AssetGenerator, MakesTheSameBytesOnEveryRun) {
    std::mt19937_64 rng(std::random_device{}());
    // A random name keeps test runs going on at the same time out of each other's folder. The
    // folder is not created here; the generator has to do that.
    const auto dir = std::filesystem::temp_directory_path() / ("assetgen-" + std::to_string(rng()));
    const std::string command = std::string("\"") + ASSETGEN_EXECUTABLE + "\" \"" + dir.string() + "\" > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const Manifest fresh = readManifest(dir / "manifest.tsv");
    const Manifest built = readManifest();
    // The loop below walks only the built list, so a file that just one run lists has to be caught
    // here.
    ASSERT_EQ(fresh.order, built.order);
    for (const auto& path : built.order)
        EXPECT_EQ(readText(dir / path), readText(kContent / path)) << path << " differs between runs";
    // Covers what the order does not: the header, the kinds and the listed sizes.
    EXPECT_EQ(readText(dir / "manifest.tsv"), readText(kContent / "manifest.tsv"));
    // Reached after failed EXPECT checks too, but a failed ASSERT above returns first and leaves
    // the folder behind.
    std::filesystem::remove_all(dir);
}

TEST(AssetGenerator, RefusesToRunWithoutAnOutputFolder) {
    const std::string command = std::string("\"") + ASSETGEN_EXECUTABLE + "\" > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    // system() returns a wait status rather than the plain exit code, so the test asks only for
    // non-zero.
    EXPECT_NE(status, 0);
}

}  // namespace
}  // namespace packtest
