// Key code names, as scripts and hosts spell them.
#include <gtest/gtest.h>

#include "engine/KeyCode.h"

namespace engine {
namespace {

// Checks the conversions between key codes, their names and the digits 0 to 9, including the
// answers given for input that matches no key. The round trip walks the enum by number, so it
// relies on every value from NONE to QUESTION being a named key, and a key added after QUESTION
// would escape it.
TEST(KeyCodeTest, EveryKeyRoundTripsThroughItsName) {
    for (int i = static_cast<int>(KeyCode::NONE); i <= static_cast<int>(KeyCode::QUESTION); ++i) {
        const auto key = static_cast<KeyCode>(i);
        EXPECT_EQ(keyCodeFromName(keyCodeName(key)), key) << keyCodeName(key);
    }
}

TEST(KeyCodeTest, NamesAreReadWithoutRegardToCase) {
    EXPECT_EQ(keyCodeName(KeyCode::BACK), "BACK");
    EXPECT_EQ(keyCodeFromName("back"), KeyCode::BACK);
    EXPECT_EQ(keyCodeFromName("Left_Arrow"), KeyCode::LEFT_ARROW);
    EXPECT_EQ(keyCodeFromName("q"), KeyCode::Q);
}

// An unreadable name gives nullopt, which stays distinct from the real key NONE. "BACKX" shows
// that a matching prefix is not enough.
TEST(KeyCodeTest, UnknownNamesAndValuesHaveDefinedAnswers) {
    EXPECT_EQ(keyCodeFromName(""), std::nullopt);
    EXPECT_EQ(keyCodeFromName("F13"), std::nullopt);
    EXPECT_EQ(keyCodeFromName("BACKX"), std::nullopt);
    EXPECT_EQ(keyCodeName(static_cast<KeyCode>(999)), "NONE");
    EXPECT_EQ(keyCodeName(static_cast<KeyCode>(-1)), "NONE");
}

// Digit 0 is a valid result, so keyDigit reports a non-digit key as -1.
TEST(KeyCodeTest, DigitKeys) {
    EXPECT_EQ(digitKey(0), KeyCode::KEY_0);
    EXPECT_EQ(digitKey(9), KeyCode::KEY_9);
    EXPECT_EQ(digitKey(10), KeyCode::NONE);
    EXPECT_EQ(digitKey(-1), KeyCode::NONE);
    EXPECT_EQ(keyDigit(KeyCode::KEY_7), 7);
    EXPECT_EQ(keyDigit(KeyCode::A), -1);
    EXPECT_EQ(keyDigit(KeyCode::ESCAPE), -1);
}

}  // namespace
}  // namespace engine
