// The digit-sprite number widget on real digit pictures in a temporary asset folder.
#include <gtest/gtest.h>

#include <climits>

#include "support/EngineFixture.h"
#include "TestImages.h"
#include "engine/Action.h"
#include "engine/Sprite.h"
#include "game/SpriteNumber.h"

namespace {

// A character's picture is the prefix, the character and the extension put together: '7' becomes
// "digits/d7.png".
constexpr const char* kPrefix = "digits/d";

// A picture's position is its centre, measured in its parent's coordinates. The list follows the
// text from left to right.
std::vector<float> centresOf(const SpriteNumber& number) {
    std::vector<float> xs;
    for (const auto& sprite : number.getNumSprites()) xs.push_back(sprite->getPositionX());
    return xs;
}

// File names in text order show which characters got a picture; one without a picture leaves no
// entry.
std::vector<std::string> imagesOf(const SpriteNumber& number) {
    std::vector<std::string> images;
    for (const auto& sprite : number.getNumSprites()) images.push_back(sprite->getFileName());
    return images;
}

}  // namespace

class SpriteNumberTest : public EngineFixture {
protected:
    // The base set-up runs first because the pictures go into the asset folder it provides. A
    // failed ASSERT in SetUp makes googletest skip the test body, so no test runs on a partial set
    // of digits.
    void SetUp() override {
        EngineFixture::SetUp();
        // Digits 0..9, 20 x 30; no picture for '-'.
        for (int d = 0; d <= 9; ++d) {
            ASSERT_TRUE(writeTestPng(assetDir() / ("digits/d" + std::to_string(d) + ".png"), 20, 30));
        }
    }
};

// Both ways in clamp to zero, setNum and create, and the text itself becomes "0". A negative text
// is kept as it is, as the getNum test shows.
TEST_F(SpriteNumberTest, ANegativeNumberShowsZero) {
    SpriteNumber* number = SpriteNumber::create(12, kPrefix, "png");
    ASSERT_NE(number, nullptr);
    number->setNum(-5);
    EXPECT_EQ(number->getString(), "0");
    EXPECT_EQ(imagesOf(*number), (std::vector<std::string>{"digits/d0.png"}));
    EXPECT_EQ(number->getNumWidth(), 20);
    EXPECT_EQ(SpriteNumber::create(-1, kPrefix, "png")->getString(), "0");
}

// The expected centres are for the text "12" in pictures 20 wide, which makes a row of 40.
struct AlignCase {
    int align;
    std::vector<float> centres;
};

class SpriteNumberAlign : public SpriteNumberTest, public testing::WithParamInterface<AlignCase> {};

// The row starts at 0, -20 or -40 for left, centre and right alignment, and each centre lies 10
// further in: 10 and 30, -10 and 10, -30 and -10.
TEST_P(SpriteNumberAlign, PicturesSitSideBySideAroundTheOrigin) {
    SpriteNumber* number = SpriteNumber::create(0, kPrefix, "png");
    ASSERT_NE(number, nullptr);
    number->setAlign(GetParam().align);
    number->setNum(12);
    EXPECT_EQ(imagesOf(*number), (std::vector<std::string>{"digits/d1.png", "digits/d2.png"}));
    EXPECT_EQ(centresOf(*number), GetParam().centres);
    for (const auto& sprite : number->getNumSprites()) {
        // With no other parent named at creation, the pictures are children of the widget itself.
        EXPECT_EQ(sprite->getParent(), number);
        EXPECT_FLOAT_EQ(sprite->getPositionY(), 0.0f);
        EXPECT_EQ(sprite->getTag(), SpriteNumber::kCharTag);
        EXPECT_EQ(sprite->getLocalZOrder(), 0);
    }
    EXPECT_EQ(number->getNumWidth(), 40);
}

INSTANTIATE_TEST_SUITE_P(Table, SpriteNumberAlign,
                         testing::Values(AlignCase{SpriteNumber::ALIGN_LEFT, {10.0f, 30.0f}},
                                         AlignCase{SpriteNumber::ALIGN_CENTER, {-10.0f, 10.0f}},
                                         AlignCase{SpriteNumber::ALIGN_RIGHT, {-30.0f, -10.0f}}));

TEST_F(SpriteNumberTest, CentredIsTheDefaultAlignment) {
    SpriteNumber* number = SpriteNumber::create("345", kPrefix, "png");
    EXPECT_EQ(number->getAlign(), SpriteNumber::ALIGN_CENTER);
    // Three pictures make 60, so the row runs from -30 to 30 with the middle digit on the origin.
    EXPECT_EQ(centresOf(*number), (std::vector<float>{-20.0f, 0.0f, 20.0f}));
}

// The widget stays usable with nothing to show: its width and its box are zero rather than left
// over from 907.
TEST_F(SpriteNumberTest, AnEmptyTextRemovesEveryPicture) {
    SpriteNumber* number = SpriteNumber::create(907, kPrefix, "png");
    ASSERT_EQ(number->getChildrenCount(), 3u);
    number->setNum(std::string());
    EXPECT_TRUE(number->getNumSprites().empty());
    EXPECT_EQ(number->getChildrenCount(), 0u);
    EXPECT_EQ(number->getNumWidth(), 0);
    EXPECT_EQ(number->getBoundingBox().size.width, 0.0f);
    EXPECT_EQ(number->getBoundingBox().size.height, 0.0f);
}

// Counting children as well as images catches old pictures that were dropped from the list but
// left in the scene.
TEST_F(SpriteNumberTest, ARebuildReplacesThePictures) {
    SpriteNumber* number = SpriteNumber::create(99, kPrefix, "png");
    number->setNum(5);
    EXPECT_EQ(number->getChildrenCount(), 1u);
    EXPECT_EQ(imagesOf(*number), (std::vector<std::string>{"digits/d5.png"}));
}

// The int overload sets up the number and the string overload passes free text. Where atoi is
// undefined beyond the range of int, getNum has to stop at the nearest limit.
TEST_F(SpriteNumberTest, GetNumReadsTheTextAsADecimalNumber) {
    SpriteNumber* number = SpriteNumber::create(0, kPrefix, "png");
    number->setNum(307);
    EXPECT_EQ(number->getNum(), 307);
    number->setNum(std::string("42x"));  // leading digits, as atoi reads them
    EXPECT_EQ(number->getNum(), 42);
    number->setNum(std::string("abc"));
    EXPECT_EQ(number->getNum(), 0);
    number->setNum(std::string("99999999999999999999"));  // beyond int: the largest int
    EXPECT_EQ(number->getNum(), INT_MAX);
    number->setNum(std::string(" -12,"));  // leading blank and sign
    EXPECT_EQ(number->getNum(), -12);
    number->setNum(std::string("-99999999999999999999"));  // below int: the smallest int
    EXPECT_EQ(number->getNum(), INT_MIN);
}

// The '-' leaves neither a sprite nor a gap, so the 2 starts at 20 and is centred at 30. Setting
// the alignment after creation moves the existing pictures at once, with no new setNum.
TEST_F(SpriteNumberTest, ACharacterWithoutAPictureTakesNoRoom) {
    SpriteNumber* number = SpriteNumber::create("1-2", kPrefix, "png");
    number->setAlign(SpriteNumber::ALIGN_LEFT);
    EXPECT_EQ(imagesOf(*number), (std::vector<std::string>{"digits/d1.png", "digits/d2.png"}));
    EXPECT_EQ(centresOf(*number), (std::vector<float>{10.0f, 30.0f}));
    EXPECT_EQ(number->getNumWidth(), 40);
    EXPECT_EQ(number->getChildrenCount(), 2u);
}

// Two pictures of 15 run from -15 to 15, with centres at -7.5 and 7.5. Halving 15 as an integer
// would give 7 and put both off by half a unit.
TEST_F(SpriteNumberTest, OddWidthsAreTruncatedAndCentredExactly) {
    ASSERT_TRUE(writeTestPng(assetDir() / "wide/w7.png", 15, 10));
    SpriteNumber* number = SpriteNumber::create("77", "wide/w", "png");
    EXPECT_EQ(number->getNumWidth(), 30);
    EXPECT_EQ(centresOf(*number), (std::vector<float>{-7.5f, 7.5f}));
}

TEST_F(SpriteNumberTest, WidthFollowsTheWidgetsScale) {
    SpriteNumber* number = SpriteNumber::create(123, kPrefix, "png");
    number->setScale(0.55f);
    // The float 0.55f is slightly above 0.55, so the product doesn't fall below 33 and lose a unit
    // in the truncation.
    EXPECT_EQ(number->getNumWidth(), 33);  // 60 x 0.55, truncated
}

TEST_F(SpriteNumberTest, PicturesGoIntoAGivenParentUntilTheNextRebuild) {
    engine::RefPtr<engine::Node> holder = engine::Node::create();
    // The arguments after the number are depth, prefix, extension, parent and whether to look up
    // frames by name. The test holds a reference to the parent, which has to outlive the calls
    // that place pictures in it.
    SpriteNumber* number = SpriteNumber::create(45, 3, kPrefix, "png", holder.get(), false);
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->getChildrenCount(), 0u);
    ASSERT_EQ(holder->getChildrenCount(), 2u);
    for (engine::Node* child : holder->getChildren()) {
        EXPECT_EQ(child->getLocalZOrder(), 3);
        EXPECT_EQ(child->getTag(), SpriteNumber::kCharTag);
    }
    // The rebuild takes the 4 and the 5 out of the holder and puts the 6 into it, so one child is
    // left there.
    number->setNum(6);
    ASSERT_EQ(holder->getChildrenCount(), 1u);
    EXPECT_EQ(static_cast<engine::Sprite*>(holder->getChildren().front())->getFileName(), "digits/d6.png");
}

// The int overload stores the depth before it rebuilds, so 5 shows at once. The string overload
// rebuilds with the old depth and keeps 8 for later, which the plain setNum(4) then brings out.
TEST_F(SpriteNumberTest, ANewDepthAppliesNowForANumberAndNextTimeForAText) {
    engine::RefPtr<engine::Node> holder = engine::Node::create();
    SpriteNumber* number = SpriteNumber::create(1, 0, kPrefix, "png", holder.get(), false);
    number->setNum(2, 5);
    EXPECT_EQ(number->getNumSprites().front()->getLocalZOrder(), 5);
    number->setNum(std::string("3"), 8);
    EXPECT_EQ(number->getNumSprites().front()->getLocalZOrder(), 5);
    number->setNum(4);
    EXPECT_EQ(number->getNumSprites().front()->getLocalZOrder(), 8);
}

// Pictures 20 x 30 sit centred on y = 0, so the box reaches 15 above and below. Left alignment
// makes it start at x = 0.
TEST_F(SpriteNumberTest, BoundingBoxIsTheUnionOfThePictures) {
    SpriteNumber* number = SpriteNumber::create(10, kPrefix, "png");
    number->setAlign(SpriteNumber::ALIGN_LEFT);
    const engine::Rect box = number->getBoundingBox();
    EXPECT_FLOAT_EQ(box.getMinX(), 0.0f);
    EXPECT_FLOAT_EQ(box.getMaxX(), 40.0f);
    EXPECT_FLOAT_EQ(box.getMinY(), -15.0f);
    EXPECT_FLOAT_EQ(box.getMaxY(), 15.0f);
}

TEST_F(SpriteNumberTest, ColourVisibilityAndActionsReachEveryPicture) {
    SpriteNumber* number = SpriteNumber::create(88, kPrefix, "png");
    number->setColorNum({10, 20, 30});
    number->setVisibleNum(false);
    engine::RefPtr<engine::Action> fade = engine::FadeOut::create(1.0f);
    // One action object is handed in, yet both pictures must end up running an action of their
    // own.
    number->runActionNum(fade.get());
    for (const auto& sprite : number->getNumSprites()) {
        EXPECT_EQ(sprite->getColor().g, 20);
        EXPECT_FALSE(sprite->isVisible());
        EXPECT_EQ(sprite->getNumberOfRunningActions(), 1u);
    }
    // Hiding the pictures leaves the widget's own visible flag alone.
    EXPECT_TRUE(number->isVisible());
}

// The last argument selects lookup by frame name. A character without a frame is skipped here just
// like one without a file.
TEST_F(SpriteNumberTest, FramesAreLookedUpByName) {
    SpriteNumber* number = SpriteNumber::create("5-", 0, kPrefix, "png", nullptr, true);
    EXPECT_EQ(imagesOf(*number), (std::vector<std::string>{"digits/d5.png"}));
}
