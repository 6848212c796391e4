#include <gtest/gtest.h>

#include <ostream>

#include "app/FirstScene.h"
#include "app/ScreenSizeRule.h"

struct DecisionCase {
    bool termsAgreed;
    int language;
    bool gdprOn;
    FirstScene expected;
    friend void PrintTo(const DecisionCase& c, std::ostream* os) {
        *os << (c.termsAgreed ? "agreed" : "not agreed") << ", language " << c.language
            << (c.gdprOn ? ", consent due" : "");
    }
};

class FirstSceneDecision : public testing::TestWithParam<DecisionCase> {};

TEST_P(FirstSceneDecision, FirstMatchWins) {
    const DecisionCase& c = GetParam();
    EXPECT_EQ(chooseFirstScene(c.termsAgreed, c.language, c.gdprOn), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FirstSceneDecision,
    testing::Values(
        // Korean and not agreed: the terms come first, even when consent is due.
        DecisionCase{false, 1, false, FirstScene::Agreement}, DecisionCase{false, 1, true, FirstScene::Agreement},
        // Any other language: consent when due, else the splash.
        DecisionCase{false, 2, false, FirstScene::Splash}, DecisionCase{false, 2, true, FirstScene::Consent},
        DecisionCase{false, 0, false, FirstScene::Splash}, DecisionCase{false, 16, true, FirstScene::Consent},
        // Agreed once: the terms are not shown again.
        DecisionCase{true, 1, false, FirstScene::Splash}, DecisionCase{true, 1, true, FirstScene::Consent}));

TEST(ScreenSizeRule, OnlyAPositiveNewSizeWithAViewApplies) {
    const FrameSize frame{480.0f, 800.0f};
    EXPECT_FALSE(screenSizeChangeApplies(480, 800, true, frame));  // same size
    EXPECT_FALSE(screenSizeChangeApplies(0, 800, true, frame));
    EXPECT_FALSE(screenSizeChangeApplies(720, 0, true, frame));
    EXPECT_FALSE(screenSizeChangeApplies(-1, 800, true, frame));
    EXPECT_FALSE(screenSizeChangeApplies(720, 1280, false, frame));  // no view yet
    EXPECT_TRUE(screenSizeChangeApplies(720, 1280, true, frame));
    EXPECT_TRUE(screenSizeChangeApplies(480, 801, true, frame));  // one side differs
    EXPECT_TRUE(screenSizeChangeApplies(481, 800, true, frame));
}
