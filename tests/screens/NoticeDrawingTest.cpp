// The notices drawn as the game draws them (the whole scene through the
// software renderer, one pixel per design point), in the languages whose
// scripts need fonts of their own. Each picture is kept in the build tree to
// be looked at. Hindi and Thai texts are compared with hb-view's drawing of
// the same text in the same font at the same size.
#include <gtest/gtest.h>

#include <filesystem>

#include "PopupFixture.h"
#include "TextInk.h"
#include "data/hDataManager.h"
#include "engine/DrawList.h"
#include "engine/Image.h"
#include "engine/TextScript.h"
#include "engine/platform/sdl/OffscreenCanvas.h"
#include "screens/NoticePopup.h"
#include "screens/PopupLayer.h"

namespace {

namespace fs = std::filesystem;

struct Drawn {
    engine::DrawList list;
    engine::Image picture;
};

class NoticeDrawingTest : public PopupFixture {
protected:
    // The running scene drawn on a screen of `scale` pixels per design point.
    Drawn draw(const std::string& name, int scale = 1) {
        Drawn drawn;
        engine::Director::getInstance()->drawScene(drawn.list);
        const int width = 480 * scale;
        const int height = 800 * scale;
        engine::render::OffscreenCanvas canvas(width, height);
        EXPECT_TRUE(canvas.ok()) << canvas.error();
        canvas.drawFrame(drawn.list, engine::Size(480, 800));
        std::vector<std::uint8_t> pixels;
        pixels.reserve(static_cast<std::size_t>(width * height * 4));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const engine::Color4B c = canvas.pixel(x, y);
                pixels.insert(pixels.end(), {c.r, c.g, c.b, c.a});
            }
        }
        drawn.picture = engine::Image::fromPixels(width, height, std::move(pixels));
        const fs::path shots = fs::path(SCREENS_SHOT_DIR);
        fs::create_directories(shots);
        std::string error;
        EXPECT_TRUE(canvas.savePng((shots / (name + ".png")).string(), error)) << error;
        return drawn;
    }
};

TEST_F(NoticeDrawingTest, ExitQuestionInLanguagesWithTheirOwnScripts) {
    const struct {
        int language;
        const char* name;
    } languages[] = {{0, "english"}, {1, "korean"}, {2, "japanese"}, {9, "chinese_cn"}, {3, "chinese_tw"},
                     {5, "russian"}, {11, "thai"},  {14, "hindi"},   {13, "vietnamese"}};
    for (const auto& l : languages) {
        SCOPED_TRACE(l.name);
        hDataManager::SharedInstance()->Load_NoticeLanguage(l.language);
        NoticePopup* notice = NoticePopup::create(services());
        notice->closeMainPopup();
        screen()->addChild(notice, 10);
        frames(1);
        const Drawn drawn = draw(std::string("notice_exit_") + l.name);
        // The text is drawn: dark ink where its runs lie.
        int runs = 0;
        for (const engine::TextRun* run : drawn.list.textRuns()) {
            const int left = static_cast<int>(run->corners[3].x);
            const int top = 800 - static_cast<int>(run->corners[3].y);
            const int width = static_cast<int>(run->corners[1].x - run->corners[0].x);
            const int height = static_cast<int>(run->corners[3].y - run->corners[0].y);
            const engine::testing::Ink ink = engine::testing::darkInkOnGround(drawn.picture, left, top, width, height);
            EXPECT_GT(ink.total(), 10.0f) << run->text;
            ++runs;
        }
        EXPECT_GE(runs, 1);
        notice->removeFromParent();
        frames(1);
    }
}

struct ShapedNotice {
    const char* name;
    int language;
    void (NoticePopup::*builder)();
    int gameLevel;
    engine::TextScript script;
};

class ShapedNoticeTest : public NoticeDrawingTest, public ::testing::WithParamInterface<ShapedNotice> {};

TEST_P(ShapedNoticeTest, TextMatchesHbViewInTheSameFont) {
    if (std::system("command -v hb-view >/dev/null 2>&1") != 0) GTEST_FAIL() << "hb-view (libharfbuzz-bin) is missing";
    const ShapedNotice& c = GetParam();
    hDataManager* store = hDataManager::SharedInstance();
    store->Load_NoticeLanguage(c.language);
    NoticePopup* notice = NoticePopup::create(services());
    notice->setPlace({c.gameLevel, 1});
    (notice->*c.builder)();
    screen()->addChild(notice, 10);
    frames(1);
    // A phone screen of three pixels per point, so that hinting moves strokes
    // by a small part of a glyph; the one-to-one picture is kept to look at.
    draw(std::string("notice_") + c.name);
    constexpr int kScale = 3;
    // Blocks of 8 x 8 pixels: Thai's many narrow glyphs drift by a pixel or two
    // where one rasteriser rounds advances and the other does not.
    constexpr int kBlock = 8;
    const Drawn drawn = draw(std::string("notice_") + c.name + "_x3", kScale);

    int compared = 0;
    int shapedLines = 0;
    for (const engine::TextRun* run : drawn.list.textRuns()) {
        if (engine::runScript(engine::decodeUtf8(run->text)) != c.script) continue;
        SCOPED_TRACE(run->text);
        const int left = static_cast<int>(run->corners[3].x) * kScale - 2;
        const int top = (800 - static_cast<int>(run->corners[3].y)) * kScale - 2;
        const int width = static_cast<int>(run->corners[1].x - run->corners[0].x) * kScale + 4;
        const int height = static_cast<int>(run->corners[3].y - run->corners[0].y) * kScale + 4;
        const engine::testing::Ink game = engine::testing::darkInkOnGround(drawn.picture, left, top, width, height);
        const int size = static_cast<int>(run->fontSize) * kScale;
        const auto shaped =
            engine::testing::hbView(dataDir(), run->text, run->fontPath, run->fontFaceIndex, size, true);
        const auto plain =
            engine::testing::hbView(dataDir(), run->text, run->fontPath, run->fontFaceIndex, size, false);
        ASSERT_TRUE(shaped && plain);
        const engine::testing::Ink reference = engine::testing::darkInk(*shaped);
        const engine::testing::Ink unshaped = engine::testing::darkInk(*plain);
        const float toShaped = engine::testing::inkDistance(game, reference, kBlock);
        const float toUnshaped = engine::testing::inkDistance(game, unshaped, kBlock);
        EXPECT_NEAR(game.width, reference.width, reference.width / 25 + 2);
        EXPECT_LT(toShaped, 0.2f) << game.width << "x" << game.height << " vs " << reference.width << "x"
                                  << reference.height;
        // Where shaping changes the picture, the drawing is the shaped one.
        if (engine::testing::inkDistance(unshaped, reference, kBlock) > 0.15f) {
            EXPECT_LT(toShaped * 1.5f, toUnshaped) << "shaped " << toShaped << ", unshaped " << toUnshaped;
            ++shapedLines;
        }
        ++compared;
    }
    EXPECT_GE(compared, 1);
    EXPECT_GE(shapedLines, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Notices, ShapedNoticeTest,
    ::testing::Values(
        ShapedNotice{"hindi_try_again", 14, &NoticePopup::retryIngamePopup, 14, engine::TextScript::Devanagari},
        ShapedNotice{"hindi_exit", 14, &NoticePopup::closeMainPopup, 10, engine::TextScript::Devanagari},
        ShapedNotice{"hindi_hard_lock", 14, &NoticePopup::hardLockPopup, 10, engine::TextScript::Devanagari},
        ShapedNotice{"thai_restart", 11, &NoticePopup::retryIngamePopup, 10, engine::TextScript::Thai},
        ShapedNotice{"thai_try_again", 11, &NoticePopup::retryIngamePopup, 14, engine::TextScript::Thai}),
    [](const ::testing::TestParamInfo<ShapedNotice>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

TEST_F(NoticeDrawingTest, PopupsDimTheScreenBelow) {
    engine::Sprite* ground = engine::Sprite::create();
    ground->setTextureRect(engine::Rect(0, 0, 480, 800));
    ground->setPosition(240, 400);
    screen()->addChild(ground);
    const struct {
        const char* name;
        bool notice;
        int level;  // the dim's brightness over white: 255 - opacity
    } cases[] = {{"pause", false, 15}, {"option", false, 55}, {"exit", true, 55}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Node* popup = nullptr;
        if (c.notice) {
            NoticePopup* notice = NoticePopup::create(services());
            notice->closeMainPopup();
            popup = notice;
        } else {
            PopupLayer* layer = PopupLayer::create(services());
            if (std::string(c.name) == "pause") {
                layer->pausePopup();
            } else {
                layer->optionPopup();
            }
            popup = layer;
        }
        screen()->addChild(popup, 10);
        frames(1);
        const Drawn drawn = draw(std::string("dim_") + c.name);
        const std::uint8_t* corner = drawn.picture.getPixels().data() + (10 * 480 + 10) * 4;
        EXPECT_NEAR(corner[0], c.level, 3);
        EXPECT_NEAR(corner[1], c.level, 3);
        popup->removeFromParent();
        frames(1);
    }
}

}  // namespace
