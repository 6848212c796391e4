// The UTF-8 <-> UTF-16 conversions behind the JNI string helpers (no VM needed).
#include <gtest/gtest.h>

#include <ostream>

#include "engine/Jni.h"

namespace {

using engine::jni::utf16ToUtf8;
using engine::jni::utf8ToUtf16;

// The same text in both encodings. Both are string objects rather than pointers, so that the "nul"
// case keeps its middle character.
struct RoundTripCase {
    const char* name;
    friend void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }
    std::string utf8;
    std::u16string utf16;
};

class Utf16RoundTripTest : public ::testing::TestWithParam<RoundTripCase> {};

// Each direction is compared with a written-out expectation and not with the other's result, so
// matching errors cannot cancel out.
TEST_P(Utf16RoundTripTest, ConvertsBothWays) {
    EXPECT_EQ(utf8ToUtf16(GetParam().utf8), GetParam().utf16);
    EXPECT_EQ(utf16ToUtf8(GetParam().utf16), GetParam().utf8);
}

// U+1F389 needs a surrogate pair: minus 0x10000 it is 0xF389, whose upper bits give D83C and lower
// ten bits DF89. U+FFFF is the last code point that fits one unit, U+10FFFF the last of all.
INSTANTIATE_TEST_SUITE_P(Text, Utf16RoundTripTest,
                         ::testing::Values(RoundTripCase{"empty", "", u""}, RoundTripCase{"ascii", "kr|de", u"kr|de"},
                                           RoundTripCase{"nul", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
                                           RoundTripCase{"latin", "\xC3\xA9t\xC3\xA9", u"\u00E9t\u00E9"},
                                           RoundTripCase{"korean", "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4",
                                                         u"\uD55C\uAD6D\uC5B4"},
                                           RoundTripCase{"emoji", "\xF0\x9F\x8E\x89", u"\U0001F389"},
                                           RoundTripCase{"lastCodePoint", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
                                           RoundTripCase{"bmpEdge", "\xEF\xBF\xBF", u"\uFFFF"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Checked from UTF-8 only: the replaced bytes are lost, so there is no way back.
struct InvalidCase {
    const char* name;
    friend void PrintTo(const InvalidCase& c, std::ostream* os) { *os << c.name; }
    std::string utf8;
    std::u16string expected;
};

class Utf8InvalidTest : public ::testing::TestWithParam<InvalidCase> {};

TEST_P(Utf8InvalidTest, InvalidBytesBecomeReplacementCharacters) {
    EXPECT_EQ(utf8ToUtf16(GetParam().utf8), GetParam().expected);
}

// One U+FFFD stands for each bad byte, not for each bad sequence: the cut-off E2 82 gives two, and
// ED A0 80, which would decode to the surrogate U+D800, gives three. F4 90 80 80 would be
// U+110000, past the end of Unicode. A valid byte after a broken start is not swallowed, so "(x"
// survives behind E2.
INSTANTIATE_TEST_SUITE_P(Bytes, Utf8InvalidTest,
                         ::testing::Values(InvalidCase{"loneContinuation", "a\x80z", u"a\uFFFDz"},
                                           InvalidCase{"truncatedAtEnd", "a\xE2\x82", u"a\uFFFD\uFFFD"},
                                           InvalidCase{"overlongSlash", "\xC0\xAF", u"\uFFFD\uFFFD"},
                                           InvalidCase{"encodedSurrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
                                           InvalidCase{"beyondUnicode", "\xF4\x90\x80\x80",
                                                       u"\uFFFD\uFFFD\uFFFD\uFFFD"},
                                           InvalidCase{"invalidLead", "\xFF", u"\uFFFD"},
                                           InvalidCase{"brokenSequenceThenAscii", "\xE2(x", u"\uFFFD(x"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Utf16ToUtf8Test, UnpairedSurrogatesBecomeReplacementCharacters) {
    // D83C opens a pair that 'b' cannot complete: it becomes U+FFFD, EF BF BD in UTF-8, and the
    // 'b' is kept. The expected literal is split because a 'b' right after \xBD would be read as
    // another hex digit.
    EXPECT_EQ(utf16ToUtf8(std::u16string{u'a', char16_t(0xD83C), u'b'}),
              "a\xEF\xBF\xBD"
              "b");
    // A second half without a first one, and below it a first half at the very end, where no next
    // unit exists to look at.
    EXPECT_EQ(utf16ToUtf8(std::u16string{char16_t(0xDF89)}), "\xEF\xBF\xBD");
    EXPECT_EQ(utf16ToUtf8(std::u16string{char16_t(0xD83C)}), "\xEF\xBF\xBD");
}

}  // namespace
