// Labels measured and wrapped with real system fonts, with per-glyph fallback.
#include <gmock/gmock.h>

#include <filesystem>

#include "SceneFixture.h"

#include "engine/Font.h"
#include "engine/Label.h"

namespace engine::testing {
namespace {

using LabelTest = SceneFixture;

TEST_F(LabelTest, WiderTextMakesAWiderLabelOfOneLineHeight) {
    Label* shortLabel = Label::createWithSystemFont("ME", "Courier", 15);
    Label* longLabel = Label::createWithSystemFont("ME and the opponent", "Courier", 15);
    ASSERT_NE(shortLabel, nullptr);
    ASSERT_NE(longLabel, nullptr);
    EXPECT_GT(shortLabel->getContentSize().width, 0.0f);
    // Nineteen characters against two: a factor of three leaves ample room for letters of
    // different widths.
    EXPECT_GT(longLabel->getContentSize().width, shortLabel->getContentSize().width * 3);
    EXPECT_EQ(shortLabel->getStringNumLines(), 1);
    EXPECT_FLOAT_EQ(shortLabel->getContentSize().height, longLabel->getContentSize().height);
    EXPECT_GE(shortLabel->getContentSize().height, 15.0f);
    EXPECT_EQ(shortLabel->getAnchorPoint(), Vec2(0.5f, 0.5f));
}

TEST_F(LabelTest, LargerFontMeasuresLarger) {
    Label* small = Label::createWithSystemFont("123", "Arial", 12);
    Label* large = Label::createWithSystemFont("123", "Arial", 30);
    // 30 / 12 is 2.5; asking for more than 2 leaves room for rounding of the metrics.
    EXPECT_GT(large->getContentSize().width, small->getContentSize().width * 2);
    EXPECT_GT(large->getContentSize().height, small->getContentSize().height * 2);
}

TEST_F(LabelTest, NewlinesMakeLines) {
    Label* one = Label::createWithSystemFont("first", "Arial", 20);
    // The newline at the end opens a third, empty line, which counts in the height like the
    // others.
    Label* three = Label::createWithSystemFont("first\nsecond\n", "Arial", 20);
    EXPECT_EQ(three->getStringNumLines(), 3);
    EXPECT_FLOAT_EQ(three->getContentSize().height, one->getContentSize().height * 3);
}

TEST_F(LabelTest, WidthWrapsTheTextAndTheHeightFollows) {
    const std::string text =
        "The terms of use apply to every game played with this application, online or offline, "
        "and to every purchase made in it.";
    Label* oneLine = Label::createWithSystemFont(text, "Arial", 20);
    // A height of 0 leaves the height to the text; the width stays at the given 200 even where
    // lines are shorter.
    Label* wrapped = Label::createWithSystemFont(text, "Arial", 20, Size(200, 0));
    // More than 600 units cannot fit into three lines of 200, hence the four lines expected below.
    ASSERT_GT(oneLine->getContentSize().width, 600.0f);
    EXPECT_EQ(wrapped->getContentSize().width, 200.0f);
    const int lines = wrapped->getStringNumLines();
    EXPECT_GE(lines, 4);
    EXPECT_FLOAT_EQ(wrapped->getContentSize().height, oneLine->getContentSize().height * static_cast<float>(lines));

    std::string rejoined;
    for (const TextLayoutLine& line : wrapped->getLayout().lines) {
        EXPECT_LE(line.width, 200.5f);
        ASSERT_EQ(line.runs.size(), 1u);
        // A line break swallows the space it falls on, so one is put back between lines; a word
        // split in two would then come out with a space inside it.
        rejoined += (rejoined.empty() ? "" : " ") + line.runs[0].text;
    }
    EXPECT_EQ(rejoined, text);  // broken at spaces only

    // setDimensions(width, 0) on an existing label: the same.
    oneLine->setDimensions(200, 0);
    // setDimensions lays the text out anew at once, so lines and size can be read without running
    // a frame.
    EXPECT_EQ(oneLine->getStringNumLines(), lines);
    EXPECT_EQ(oneLine->getContentSize(), wrapped->getContentSize());
}

TEST_F(LabelTest, GivenHeightIsKept) {
    Label* label = Label::createWithSystemFont("a", "Arial", 20, Size(300, 120));
    EXPECT_EQ(label->getContentSize(), Size(300, 120));
}

TEST_F(LabelTest, WordLongerThanTheWidthIsBrokenBetweenCharacters) {
    Label* label = Label::createWithSystemFont("ABCDEFGHIJKLMNOPQRSTUVWXYZ", "Arial", 20, Size(60, 0));
    EXPECT_GE(label->getStringNumLines(), 4);
    std::string rejoined;
    for (const TextLayoutLine& line : label->getLayout().lines) {
        EXPECT_LE(line.width, 60.5f);
        // Joined without a separator, unlike text broken at spaces: a break inside a word drops
        // nothing, so the letters must come back unchanged.
        for (const TextLayoutRun& run : line.runs) rejoined += run.text;
    }
    EXPECT_EQ(rejoined, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
}

struct ScriptCase {
    const char* script;
    const char* text;
    bool needsFallback;  // not covered by the Latin system font
};

// Every character of every run is provided by the run's font.
void expectAllGlyphsFound(const Label& label) {
    FontLibrary& fonts = FontLibrary::getInstance();
    for (const TextLayoutLine& line : label.getLayout().lines) {
        for (const TextLayoutRun& run : line.runs) {
            FontFace* face = fonts.face(run.font, label.getLayout().pixelSize);
            ASSERT_NE(face, nullptr) << run.font.path;
            for (char32_t cp : decodeUtf8(run.text)) {
                // A space leaves no ink, so it does not matter whether the run's font has a glyph
                // for it.
                if (cp == U' ') continue;
                EXPECT_TRUE(face->hasGlyph(cp))
                    << "U+" << std::hex << static_cast<unsigned>(cp) << " in " << run.font.path;
            }
        }
    }
}

// The sans the asset pack ships as "fonts/arial.ttf", from the package
// scripts/install-deps.sh installs (fonts-liberation): the same primary font
// on every machine, whichever face fontconfig would pick for "Arial". The
// other scripts come from the Noto fonts the script installs.
constexpr const char* kShippedSans = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";

TEST_F(LabelTest, FallbackFindsAFontForEveryScript) {
    ASSERT_TRUE(std::filesystem::is_regular_file(kShippedSans))
        << "fonts-liberation is missing (scripts/install-deps.sh)";
    std::filesystem::create_directories(dir() / "fonts");
    // Copied into the test's own directory, against which the relative name fonts/sans.ttf is
    // resolved; the path checked below confirms it.
    std::filesystem::copy_file(kShippedSans, dir() / "fonts" / "sans.ttf");
    const ScriptCase cases[] = {
        {"Korean", "안녕하세요 스도쿠", true}, {"Japanese", "こんにちは、数独", true},
        {"Chinese", "你好，数独游戏", true},   {"Thai", "สวัสดีครับ", true},
        {"Hindi", "नमस्ते दुनिया", true},         {"Arabic", "مرحبا بالعالم", true},
        {"Russian", "Привет, мир", false},
    };
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(c.script);
        Label* label = Label::createWithTTF(c.text, "fonts/sans.ttf", 20);
        ASSERT_NE(label, nullptr);
        // Stops the test if the label took another font: the search for fallback runs below
        // compares with this one and would mean nothing.
        ASSERT_EQ(label->getFontFace().path, (dir() / "fonts" / "sans.ttf").string());
        EXPECT_GT(label->getContentSize().width, 20.0f);
        expectAllGlyphsFound(*label);
        bool usedFallback = false;
        for (const TextLayoutRun& run : label->getLayout().lines.at(0).runs) {
            // One run in another font is enough. The label has no width limit and the text no
            // newline, so the first line holds all the runs.
            usedFallback |= run.font != label->getFontFace();
        }
        EXPECT_EQ(usedFallback, c.needsFallback);
    }
}

TEST_F(LabelTest, MixedTextSplitsIntoRunsByFont) {
    Label* label = Label::createWithSystemFont("Score 점수 100", "Arial", 20);
    // The Latin letters, the Hangul and the digits make three runs: the label's own font, a
    // fallback, and the label's own font again.
    const auto& runs = label->getLayout().lines.at(0).runs;
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].font, label->getFontFace());
    EXPECT_NE(runs[1].font, label->getFontFace());
    EXPECT_EQ(runs[2].font, label->getFontFace());
    // Runs lie end to end: the second starts where the first ends, and the three widths add up to
    // the label's.
    EXPECT_FLOAT_EQ(runs[1].x, runs[0].width);
    EXPECT_NEAR(label->getContentSize().width, runs[0].width + runs[1].width + runs[2].width, 0.01f);
    expectAllGlyphsFound(*label);
}

TEST_F(LabelTest, TextWithoutSpacesWrapsBetweenCharacters) {
    const std::string text = "本サービスの利用規約に同意してください本サービスの利用規約";
    // Without a space to break at, the text wraps at 150 units between characters; rejoining
    // checks that none is lost or doubled at a break.
    Label* label = Label::createWithSystemFont(text, "Arial", 20, Size(150, 0));
    EXPECT_GE(label->getStringNumLines(), 3);
    std::string rejoined;
    for (const TextLayoutLine& line : label->getLayout().lines) {
        EXPECT_LE(line.width, 150.5f);
        for (const TextLayoutRun& run : line.runs) rejoined += run.text;
    }
    EXPECT_EQ(rejoined, text);
    expectAllGlyphsFound(*label);
}

TEST_F(LabelTest, ThaiMarksStayWithTheirCharacterWhenWrapping) {
    Label* label = Label::createWithSystemFont("สวัสดีครับสวัสดีครับสวัสดีครับ", "Arial", 20, Size(60, 0));
    ASSERT_GE(label->getStringNumLines(), 2);
    for (const TextLayoutLine& line : label->getLayout().lines) {
        // The first character of a line is enough: a mark found there would have been torn from
        // its base character at the end of the line above.
        const std::u32string text = decodeUtf8(line.runs.at(0).text);
        // No line starts with a combining vowel or tone mark.
        EXPECT_FALSE(text[0] == 0x0E31 || (text[0] >= 0x0E34 && text[0] <= 0x0E3A) ||
                     (text[0] >= 0x0E47 && text[0] <= 0x0E4E));
    }
}

TEST_F(LabelTest, FontFileFromTheAssetsAndAMissingOne) {
    const auto system = FontLibrary::getInstance().resolveSystemFont("Liberation Sans");
    ASSERT_TRUE(system.has_value());
    std::filesystem::create_directories(dir() / "fonts");
    std::filesystem::copy_file(system->path, dir() / "fonts" / "myfont.ttf");

    Label* fromFile = Label::createWithTTF("ABC-123", "fonts/myfont.ttf", 13);
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(fromFile->getFontFace().path, (dir() / "fonts" / "myfont.ttf").string());
    EXPECT_GT(fromFile->getContentSize().width, 0.0f);

    ::testing::internal::CaptureStderr();
    // The test's directory holds no fonts/arial.ttf. The label is still made and measured, in some
    // other font; stderr is captured so that messages about it stay out of the test's output.
    Label* missing = Label::createWithTTF("ABC-123", "fonts/arial.ttf", 13);
    ::testing::internal::GetCapturedStderr();
    ASSERT_NE(missing, nullptr);
    EXPECT_GT(missing->getContentSize().width, 0.0f);
}

TEST_F(LabelTest, SystemFontNamesGiveTheOneUiFaceNeverAMonospaceOne) {
    FontLibrary& fonts = FontLibrary::getInstance();
    // Resolved before a shipped file is set, so this is the desktop's own font, which the last
    // loop expects back.
    const auto sans = fonts.resolveSystemFont("");
    ASSERT_TRUE(sans.has_value());
    // With the shipped font set, every name draws in it; letters it lacks
    // still come from the fallbacks.
    std::filesystem::create_directories(dir() / "fonts");
    std::filesystem::copy_file(sans->path, dir() / "fonts" / "shipped.ttf");
    fonts.setSystemFontFile("fonts/shipped.ttf");
    // The name asked for plays no part once a shipped file is set: even Courier, a monospace name,
    // gives that file.
    for (const char* name : {"Courier", "Arial", ""}) {
        EXPECT_EQ(fonts.resolveSystemFont(name)->path, (dir() / "fonts" / "shipped.ttf").string()) << name;
    }
    Label* korean = Label::createWithSystemFont("ME 한국어", "Courier", 20);
    EXPECT_GT(korean->getContentSize().width, 0.0f);
    // A narrow "i" and a wide "W" differ in a proportional face.
    Label* narrow = Label::createWithSystemFont("iiii", "Courier", 20);
    Label* wide = Label::createWithSystemFont("WWWW", "Courier", 20);
    // Both texts have four letters, so a monospace face would give them equal widths.
    EXPECT_GT(wide->getContentSize().width, narrow->getContentSize().width * 2);
    // A file that is not there: the desktop's sans, for every name.
    fonts.setSystemFontFile("fonts/missing.ttf");
    for (const char* name : {"Courier", "Arial", "Courier New", "monospace"}) {
        EXPECT_EQ(fonts.resolveSystemFont(name), sans) << name;
    }
    // The library is one shared instance, so the missing path must not stay set for tests that run
    // later in the process.
    fonts.setSystemFontFile("");
}

TEST_F(LabelTest, EmptyStringHasNoLinesAndDrawsNothing) {
    Label* label = Label::createWithSystemFont("", "Courier", 12);
    EXPECT_EQ(label->getStringNumLines(), 0);
    EXPECT_EQ(label->getContentSize(), Size(0, 0));
    scene()->addChild(label);
    // A label without lines sends no run at all, so the runs must not be indexed before there is
    // text.
    EXPECT_TRUE(frame().textRuns().empty());
    label->setString("1.2.0");
    EXPECT_GT(label->getContentSize().width, 0.0f);
    EXPECT_EQ(frame().textRuns().size(), 1u);
}

TEST_F(LabelTest, DrawnRunsCarryFontColourAndPlacement) {
    Label* label = Label::createWithSystemFont("W3 L1", "Courier", 15);
    label->setTextColor(Color4B(226, 226, 172, 255));
    // Opacity travels apart from the colour: the run keeps 226, 226, 172 and gets alpha 128/255,
    // about 0.5.
    label->setOpacity(128);
    label->setPosition(60, 708);
    scene()->addChild(label);

    const auto runs = frame().textRuns();
    ASSERT_EQ(runs.size(), 1u);
    const TextRun& run = *runs[0];
    EXPECT_EQ(run.text, "W3 L1");
    EXPECT_EQ(run.fontPath, label->getFontFace().path);
    EXPECT_FLOAT_EQ(run.fontSize, 15.0f);
    EXPECT_EQ(run.color, Color3B(226, 226, 172));
    EXPECT_NEAR(run.alpha, 128.0f / 255.0f, 1e-6f);
    const Size size = label->getContentSize();
    // The anchor is the middle, so the box reaches half its size to either side of (60, 708);
    // corner 0 is the bottom left and corner 2 the top right.
    EXPECT_TRUE(run.corners[0].fuzzyEquals({60 - size.width / 2, 708 - size.height / 2}));
    EXPECT_TRUE(run.corners[2].fuzzyEquals({60 + size.width / 2, 708 + size.height / 2}));
    EXPECT_GT(run.ascent, 0.0f);
    EXPECT_LT(run.ascent, size.height);
}

TEST_F(LabelTest, HorizontalAlignmentPlacesShortLinesInTheBox) {
    Label* label = Label::createWithSystemFont("short", "Arial", 20, Size(300, 0), TextHAlignment::RIGHT);
    // With the anchor at the corner and no position set, corner coordinates are distances inside
    // the box of width 300.
    label->setAnchorPoint({0, 0});
    scene()->addChild(label);
    const float lineWidth = label->getLayout().lines.at(0).width;
    EXPECT_TRUE(frame().textRuns().at(0)->corners[0].fuzzyEquals({300 - lineWidth, 0}));
    label->setAlignment(TextHAlignment::CENTER);
    EXPECT_TRUE(frame().textRuns().at(0)->corners[0].fuzzyEquals({(300 - lineWidth) / 2, 0}));
}

TEST_F(LabelTest, RasterizedRunsHaveInkInsideTheirBox) {
    for (const char* text : {"88", "점수", "مرحبا"}) {
        SCOPED_TRACE(text);
        Label* label = Label::createWithSystemFont(text, "Arial", 20);
        label->setTextColor(Color4B(0, 0, 0, 255));
        scene()->addChild(label);
        // The run is copied, so it does not depend on how long the list it came from lives.
        const TextRun run = *frame().textRuns().at(0);
        const auto image = rasterizeTextRun(run, 2.0f);
        ASSERT_TRUE(image.has_value());
        // At least the box: a run hinted wider keeps its last letters.
        EXPECT_GE(image->getWidth(), static_cast<int>(std::lround(label->getContentSize().width * 2)));
        EXPECT_LE(image->getWidth(), static_cast<int>(std::lround(label->getContentSize().width * 2 * 1.1f)));
        EXPECT_EQ(image->getHeight(), static_cast<int>(std::lround(label->getContentSize().height * 2)));
        int inked = 0;
        // Starts at 3 and steps by 4 to read the alpha byte of the four-byte pixels. The text is
        // black, so the colour bytes could not tell ink from an empty background.
        for (std::size_t i = 3; i < image->getPixels().size(); i += 4) inked += image->getPixels()[i] > 128;
        EXPECT_GT(inked, 20);
        // Taken out so that at(0) finds the next text's run in the next round.
        label->removeFromParent();
    }
}

TEST_F(LabelTest, AtEveryPixelScaleTheRasterizedRunHoldsTheWholeText) {
    // Hinted at a small size, text can come out wider than its measure in
    // design units; the picture holds all of it (the renderer narrows it into
    // the quad) rather than cutting the last letters off.
    Label* label = Label::createWithSystemFont("Are you sure you want to close the game?", "Courier", 15);
    scene()->addChild(label);
    const TextRun run = *frame().textRuns().at(0);
    for (const float pixelsPerUnit : {0.5f, 0.75f, 1.0f, 1.5f, 2.0f}) {
        SCOPED_TRACE(pixelsPerUnit);
        // textRunPixels gives the planned size in pixels, rasterizeTextRun the picture itself. The
        // width may exceed the plan; the height must match it.
        const auto measures = textRunPixels(run, pixelsPerUnit);
        const auto image = rasterizeTextRun(run, pixelsPerUnit);
        ASSERT_TRUE(measures && image);
        // The same font at the same pixel size as the picture, so measure() gives the width that
        // the picture has to hold.
        FontFace* face = FontLibrary::getInstance().face({run.fontPath, run.fontFaceIndex}, measures->fontPixelSize);
        ASSERT_NE(face, nullptr);
        EXPECT_GE(static_cast<float>(image->getWidth()), face->measure(run.text));
        EXPECT_GE(image->getWidth(), measures->width);
        EXPECT_EQ(image->getHeight(), measures->height);
    }
}

TEST_F(LabelTest, ScaledRunsRasterizeAtTheirOnScreenSize) {
    const auto inkOf = [](const Image& image) {
        int inked = 0;
        for (std::size_t i = 3; i < image.getPixels().size(); i += 4) inked += image.getPixels()[i] > 128;
        return inked;
    };
    Label* plain = Label::createWithSystemFont("MMMM", "Arial", 20);
    scene()->addChild(plain);
    const auto plainImage = rasterizeTextRun(*frame().textRuns().at(0), 1.0f);
    ASSERT_TRUE(plainImage.has_value());
    const int plainInk = inkOf(*plainImage);
    ASSERT_GT(plainInk, 20);
    // Copied before the label is removed, as the label may be destroyed once its parent lets it
    // go.
    const Size box = plain->getContentSize();
    plain->removeFromParent();

    struct Case {
        float scaleX, scaleY;
    };
    // An uneven scale is drawn at the larger one and stretched to the quad.
    for (const Case c : {Case{2.0f, 2.0f}, Case{3.0f, 3.0f}, Case{2.0f, 1.0f}}) {
        SCOPED_TRACE(::testing::Message() << c.scaleX << " x " << c.scaleY);
        Label* label = Label::createWithSystemFont("MMMM", "Arial", 20);
        label->setScale(c.scaleX, c.scaleY);
        scene()->addChild(label);
        const TextRun run = *frame().textRuns().at(0);
        EXPECT_TRUE(run.scale.fuzzyEquals({c.scaleX, c.scaleY}));
        const auto image = rasterizeTextRun(run, 1.0f);
        ASSERT_TRUE(image.has_value());
        // For 2 x 1 the larger factor is 2, so the picture is twice the box on both sides and it
        // is the quad that halves its height again.
        const float larger = std::max(c.scaleX, c.scaleY);
        EXPECT_NEAR(image->getWidth(), box.width * larger, 1.0f);
        EXPECT_NEAR(image->getHeight(), box.height * larger, 1.0f);
        // The glyphs grow with the box: ink in proportion to the area.
        const float area = larger * larger;
        // At a scale of 3 the area grows ninefold, so between 6.75 and 11.25 times the plain ink
        // is accepted. Text left at its small size in a larger picture would stay below that.
        EXPECT_GT(inkOf(*image), plainInk * area * 0.75f);
        EXPECT_LT(inkOf(*image), plainInk * area * 1.25f);
        label->removeFromParent();
    }
}

}  // namespace
}  // namespace engine::testing
