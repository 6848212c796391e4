// Devanagari and Thai labels against HarfBuzz's own drawing of the same text
// in the same font (hb-view): conjuncts joined, vowel signs reordered, Thai
// marks stacked in place. Each run the label draws in a font of the script is
// rasterised by the engine and compared with hb-view shaped and unshaped.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "DirectorFixture.h"
#include "TextInk.h"
#include "engine/DrawList.h"
#include "engine/Font.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/TextScript.h"

namespace engine::testing {
namespace {

struct ShapingCase {
    const char* name;
    const char* text;
    TextScript script;
};

class ShapingTest : public DirectorFixture, public ::testing::WithParamInterface<ShapingCase> {
protected:
    ShapingTest() : DirectorFixture(/*withDesignView=*/true) {}
    AssetFolder work_{"shaping"};
};

constexpr int kPixelSize = 48;

TEST_P(ShapingTest, RunsOfTheScriptMatchHbView) {
    if (std::system("command -v hb-view >/dev/null 2>&1") != 0) GTEST_FAIL() << "hb-view (libharfbuzz-bin) is missing";
    const ShapingCase& c = GetParam();
    Label* label = Label::createWithSystemFont(c.text, "Courier", kPixelSize);
    ASSERT_NE(label, nullptr);
    label->setPosition(240, 400);
    scene()->addChild(label);
    DrawList list;
    director()->drawScene(list);

    int compared = 0;
    for (const TextRun* run : list.textRuns()) {
        if (runScript(decodeUtf8(run->text)) != c.script) continue;
        SCOPED_TRACE(run->text + " in " + run->fontPath);
        // A word of the script is never split between fonts.
        for (const TextLayoutLine& line : label->getLayout().lines) {
            for (const TextLayoutRun& other : line.runs) {
                if (runScript(decodeUtf8(other.text)) == c.script) {
                    EXPECT_EQ(other.font.path, run->fontPath);
                }
            }
        }
        const std::optional<Image> drawn = rasterizeTextRun(*run, 1.0f);
        const auto shaped = hbView(work_.dir(), run->text, run->fontPath, run->fontFaceIndex, kPixelSize, true);
        const auto unshaped = hbView(work_.dir(), run->text, run->fontPath, run->fontFaceIndex, kPixelSize, false);
        ASSERT_TRUE(drawn && shaped && unshaped);
        const Ink game = alphaInk(*drawn);
        const Ink reference = darkInk(*shaped);
        const Ink plain = darkInk(*unshaped);
        const float toShaped = inkDistance(game, reference);
        const float toUnshaped = inkDistance(game, plain);
        // The case is one where shaping shows.
        EXPECT_GT(inkDistance(reference, plain), 0.15f);
        EXPECT_NEAR(game.width, reference.width, reference.width / 50 + 2);
        EXPECT_NEAR(game.height, reference.height, 3);
        EXPECT_LT(toShaped, 0.2f);
        EXPECT_LT(toShaped * 2.0f, toUnshaped) << "shaped " << toShaped << ", unshaped " << toUnshaped;
        ++compared;
    }
    EXPECT_GE(compared, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, ShapingTest,
    ::testing::Values(ShapingCase{"HindiTryAgain", "क्या दोबारा कोशिश करना चाहते हैं?", TextScript::Devanagari},
                      ShapingCase{"HindiConjuncts", "★10 अधिग्रहण की जरूरत है।", TextScript::Devanagari},
                      ShapingCase{"HindiReview", "कृपया अगर अच्छा लगा तो समीक्षा करे", TextScript::Devanagari},
                      ShapingCase{"ThaiRestart", "เริ่มเกมใหม่หรือไม่?", TextScript::Thai},
                      ShapingCase{"ThaiStackedMarks", "ศูนย์เกมในการตั้งค่า iPhone", TextScript::Thai}),
    [](const ::testing::TestParamInfo<ShapingCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::testing
