// Sprites from real PNG files, blank rectangles, texture replacement, nine-slice.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "SceneFixture.h"

#include "engine/NineSliceSprite.h"
#include "engine/Sprite.h"

namespace engine::testing {
namespace {

using SpriteTest = SceneFixture;

// The pixel buffer holds four bytes for each pixel with no row padding, so 40 x 44 gives 7040
// bytes.
TEST_F(SpriteTest, SizeIsTheImagesRealSize) {
    writePng("ingame/num_b5.png", 40, 44);
    Sprite* sprite = Sprite::create("ingame/num_b5.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->hasImage());
    EXPECT_EQ(sprite->getContentSize(), Size(40, 44));
    EXPECT_EQ(sprite->getFileName(), "ingame/num_b5.png");
    ASSERT_NE(sprite->getImage(), nullptr);
    EXPECT_EQ(sprite->getImage()->getPixels().size(), 40u * 44u * 4u);
}

TEST_F(SpriteTest, DecodedPixelsAreRgbaTopRowFirst) {
    // Red, green and blue differ, so a decoder that swapped channels would fail the check of the
    // first four bytes.
    writePng("pixel.png", 2, 3, {10, 20, 30, 255});
    auto image = TextureCache::getInstance().addImage("pixel.png");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getWidth(), 2);
    EXPECT_EQ(image->getHeight(), 3);
    EXPECT_THAT(std::vector<std::uint8_t>(image->getPixels().begin(), image->getPixels().begin() + 4),
                ::testing::ElementsAre(10, 20, 30, 255));
}

// A failed load still yields a sprite that can be used: it keeps the requested name, has size 0
// and adds no quad to the frame. Callers therefore cannot detect a missing picture by testing for
// null; hasImage() tells them.
TEST_F(SpriteTest, MissingImageGivesAnEmptySpriteAndOneReport) {
    ::testing::internal::CaptureStderr();
    Sprite* first = Sprite::create("no/such.png");
    Sprite* second = Sprite::create("no/such.png");
    const std::string report = ::testing::internal::GetCapturedStderr();
    // Both sprites are checked, because the second request for a path already known to be missing
    // must also give a sprite and not null.
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->getContentSize(), Size(0, 0));
    EXPECT_FALSE(first->hasImage());
    EXPECT_EQ(first->getFileName(), "no/such.png");
    // One line for the path, however often it is asked for.
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 1) << report;
    EXPECT_THAT(report, ::testing::HasSubstr("no/such.png"));

    scene()->addChild(first);
    EXPECT_TRUE(frame().quads().empty());
}

// The file exists but cannot be decoded. The sprite is empty just as for a missing path, while
// tryAddImage() reports the failure to its caller as null.
TEST_F(SpriteTest, FileThatIsNotAnImageIsTreatedLikeAMissingOne) {
    std::ofstream(dir() / "broken.png") << "not a png";
    ::testing::internal::CaptureStderr();
    Sprite* sprite = Sprite::create("broken.png");
    ::testing::internal::GetCapturedStderr();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(0, 0));
    EXPECT_EQ(TextureCache::getInstance().tryAddImage("broken.png"), nullptr);
}

// A sprite without an image becomes a drawable rectangle once it is given a texture rectangle. Its
// quad has no image, only the tint and an alpha of opacity / 255, here 200 / 255 or about 0.78.
TEST_F(SpriteTest, BlankTextureRectSpriteIsAWhiteRectangleOfThatSize) {
    Sprite* blank = Sprite::create();
    EXPECT_EQ(blank->getContentSize(), Size(0, 0));
    blank->setTextureRect(Rect(0, 0, 480, 800));
    // Sprites are anchored at their middle, so placing a 480 x 800 rectangle at 240,400 covers the
    // design view exactly, from 0,0 to 480,800.
    blank->setPosition(240, 400);
    blank->setColor(Color3B::BLACK);
    blank->setOpacity(200);
    EXPECT_TRUE(blank->isBlank());
    EXPECT_EQ(blank->getContentSize(), Size(480, 800));
    scene()->addChild(blank);

    // frame() keeps its draw list in the fixture, so the quads can still be read after this
    // statement. Another call to frame() would replace them.
    const auto quads = frame().quads();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0]->image, nullptr);
    EXPECT_EQ(quads[0]->tint, Color3B::BLACK);
    EXPECT_FLOAT_EQ(quads[0]->alpha, 200.0f / 255.0f);
    // Corners run counter-clockwise from the lower left, which makes corner 0 the lower left and
    // corner 2 the upper right.
    EXPECT_TRUE(quads[0]->corners[0].fuzzyEquals({0, 0}));
    EXPECT_TRUE(quads[0]->corners[2].fuzzyEquals({480, 800}));
}

// A sprite with neither an image nor a texture rectangle can serve as a plain container. The only
// quad in the frame is the child's, as its non-null image shows.
TEST_F(SpriteTest, EmptySpriteDrawsNothingButItsChildren) {
    writePng("a.png", 8, 8);
    Sprite* container = Sprite::create();
    container->addChild(Sprite::create("a.png"));
    scene()->addChild(container);
    const auto quads = frame().quads();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_NE(quads[0]->image, nullptr);
}

// Changing the picture by name also resets the source rectangle to the whole new image. If the old
// 100 x 40 rectangle were kept, the quad would read past the edges of the 90 x 30 picture.
TEST_F(SpriteTest, SetTextureTakesTheNewImagesSize) {
    writePng("popup/sound_on.png", 100, 40);
    writePng("popup/sound_off.png", 90, 30);
    Sprite* sprite = Sprite::create("popup/sound_on.png");
    sprite->setTexture("popup/sound_off.png");
    EXPECT_EQ(sprite->getContentSize(), Size(90, 30));
    EXPECT_EQ(sprite->getFileName(), "popup/sound_off.png");
    scene()->addChild(sprite);
    const auto quads = frame().quads();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0]->sourceRect, Rect(0, 0, 90, 30));
}

TEST_F(SpriteTest, SetTextureWithALoadedImageSwapsPicturesWithoutALookup) {
    writePng("digit0.png", 22, 30);
    writePng("digit1.png", 24, 31);
    // Both pictures are loaded before the file is removed, and these pointers keep them alive for
    // the swaps below.
    const auto zero = TextureCache::getInstance().addImage("digit0.png");
    const auto one = TextureCache::getInstance().addImage("digit1.png");
    Sprite* sprite = Sprite::create("digit0.png");
    // The file behind the name is gone: the loaded picture is used as it is.
    std::filesystem::remove(dir() / "digit1.png");
    // The name passed along with the picture is only recorded for getFileName(). Size and texture
    // rectangle come from the picture itself, 24 x 31 here.
    sprite->setTexture(one, "digit1.png");
    EXPECT_EQ(sprite->getImage(), one);
    EXPECT_EQ(sprite->getFileName(), "digit1.png");
    EXPECT_EQ(sprite->getContentSize(), Size(24, 31));
    EXPECT_EQ(sprite->getTextureRect().size, Size(24, 31));
    sprite->setTexture(zero, "digit0.png");
    EXPECT_EQ(sprite->getContentSize(), Size(22, 30));
    // No picture: an empty sprite of size 0, not a blank rectangle.
    sprite->setTexture(nullptr, "none.png");
    EXPECT_FALSE(sprite->hasImage());
    EXPECT_FALSE(sprite->isBlank());
    EXPECT_EQ(sprite->getContentSize(), Size(0, 0));
}

TEST_F(SpriteTest, SubRectangleOfAnImage) {
    writePng("sheet.png", 64, 32);
    // The rectangle is in image pixels measured from the top left, so this is the upper half of
    // the sheet's right half. The content size follows the rectangle, not the 64 x 32 image.
    Sprite* sprite = Sprite::create("sheet.png", Rect(32, 0, 32, 16));
    EXPECT_EQ(sprite->getContentSize(), Size(32, 16));
    scene()->addChild(sprite);
    EXPECT_EQ(frame().quads().at(0)->sourceRect, Rect(32, 0, 32, 16));
}

TEST_F(SpriteTest, CacheSharesOneImageAndReloadsAReplacedFile) {
    writePng("icon.png", 10, 10);
    auto first = TextureCache::getInstance().addImage("icon.png");
    // While the file is unchanged, the same image object is handed out, so the pointers are equal.
    EXPECT_EQ(TextureCache::getInstance().addImage("icon.png"), first);
    // A downloaded file replacing the cached one is decoded again.
    std::filesystem::remove(dir() / "icon.png");
    writePng("icon.png", 20, 12);
    // Both files may be written within one tick of the file system's clock. Moving the time five
    // seconds ahead makes the replacement visibly newer than the cached picture.
    std::filesystem::last_write_time(dir() / "icon.png",
                                     std::filesystem::last_write_time(dir() / "icon.png") + std::chrono::seconds(5));
    auto second = TextureCache::getInstance().addImage("icon.png");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getWidth(), 20);
}

// The copy takes the image, the file name and the source rectangle from the model, and has the
// default middle anchor. The picture is shared by pointer, so no pixels are decoded twice.
TEST_F(SpriteTest, ALikeSpriteSharesThePictureWithoutLookingTheFileUpAgain) {
    writePng("sheet.png", 64, 32);
    Sprite* model = Sprite::create("sheet.png", Rect(32, 0, 32, 16));
    std::filesystem::remove(dir() / "sheet.png");  // gone from disk: a lookup would fail
    Sprite* like = Sprite::createLike(*model);
    ASSERT_NE(like, nullptr);
    EXPECT_EQ(like->getFileName(), "sheet.png");
    EXPECT_EQ(like->getImage(), model->getImage());
    EXPECT_EQ(like->getTextureRect(), Rect(32, 0, 32, 16));
    EXPECT_EQ(like->getContentSize(), Size(32, 16));
    EXPECT_EQ(like->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
    scene()->addChild(like);
    EXPECT_EQ(frame().quads().at(0)->sourceRect, Rect(32, 0, 32, 16));
    // A missing picture stays missing, and a blank rectangle stays blank.
    Sprite* missing = Sprite::createLike(*Sprite::create("no/such/picture.png"));
    EXPECT_FALSE(missing->hasImage());
    EXPECT_EQ(missing->getContentSize(), Size(0, 0));
    Sprite* blank = Sprite::create();
    blank->setTextureRect(Rect(0, 0, 5, 6));
    EXPECT_TRUE(Sprite::createLike(*blank)->isBlank());
    // An existing sprite takes the model's picture and size.
    writePng("small.png", 8, 4);
    Sprite* other = Sprite::create("small.png");
    // The sprite had its own 8 x 4 picture. Name, image and size must all change together, even
    // though the sheet's file no longer exists.
    other->setTextureLike(*model);
    EXPECT_EQ(other->getFileName(), "sheet.png");
    EXPECT_EQ(other->getImage(), model->getImage());
    EXPECT_EQ(other->getContentSize(), Size(32, 16));
}

TEST_F(SpriteTest, NineSliceKeepsCornersAndStretchesTheMiddle) {
    writePng("popup/window.png", 30, 30);
    // The insets give the stretchable middle of the image, not its margins: in a 30 x 30 picture
    // this rectangle leaves a border of 10 pixels on each side.
    NineSliceSprite* window = NineSliceSprite::create("popup/window.png", Rect(10, 10, 10, 10));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getContentSize(), Size(30, 30));
    // Half of 394 x 343 is 197 x 171.5, so around the centre 240,400 the window spans x 43 to 437
    // and y 228.5 to 571.5. Taking off the fixed 10 point borders leaves the middle part at x 53
    // to 427 and y 238.5 to 561.5.
    window->setContentSize(Size(394, 343));
    window->setPosition(240, 400);
    scene()->addChild(window);

    const auto quads = frame().quads();
    // The parts are checked by index: 0 is the top left, 4 the centre and 8 the bottom right.
    // Source rectangles count y downward from the image's top, while the corners count y upward in
    // design space.
    ASSERT_EQ(quads.size(), 9u);
    // First part: the top-left corner, 10 x 10 from the image's top left.
    EXPECT_EQ(quads[0]->sourceRect, Rect(0, 0, 10, 10));
    EXPECT_TRUE(quads[0]->corners[3].fuzzyEquals({240 - 197, 400 + 171.5f}));
    EXPECT_TRUE(quads[0]->corners[1].fuzzyEquals({240 - 187, 400 + 161.5f}));
    // Centre part: stretched over everything between the corners.
    EXPECT_EQ(quads[4]->sourceRect, Rect(10, 10, 10, 10));
    EXPECT_TRUE(quads[4]->corners[0].fuzzyEquals({240 - 187, 400 - 161.5f}));
    EXPECT_TRUE(quads[4]->corners[2].fuzzyEquals({240 + 187, 400 + 161.5f}));
    // Last part: the bottom-right corner.
    EXPECT_EQ(quads[8]->sourceRect, Rect(20, 20, 10, 10));
    EXPECT_TRUE(quads[8]->corners[1].fuzzyEquals({240 + 197, 400 - 171.5f}));
}

// With no insets given, each side is divided by three: 30 x 60 gives a middle of 10 x 20 that
// starts at 10,20.
TEST_F(SpriteTest, NineSliceWithoutInsetsUsesTheMiddleThird) {
    writePng("frame.png", 30, 60);
    NineSliceSprite* frame = NineSliceSprite::create("frame.png");
    EXPECT_EQ(frame->getCapInsets(), Rect(10, 20, 10, 20));
}

}  // namespace
}  // namespace engine::testing
