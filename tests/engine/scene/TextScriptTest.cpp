// The script of each character and the runs a label makes of mixed text:
// every run holds one script, and a word of a script is drawn in one font.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "SceneFixture.h"

#include "engine/Font.h"
#include "engine/Label.h"
#include "engine/TextScript.h"

namespace engine::testing {
namespace {

TEST(TextScriptTest, CharactersHaveTheirScripts) {
    const struct {
        char32_t cp;
        TextScript script;
    } cases[] = {
        {U'a', TextScript::Latin},        {U'Z', TextScript::Latin},        {0x00E9, TextScript::Latin},
        {0x1EA1, TextScript::Latin},      {U'7', TextScript::Common},       {U'?', TextScript::Common},
        {U' ', TextScript::Common},       {0x2605, TextScript::Common},     {0x0416, TextScript::Cyrillic},
        {0x0915, TextScript::Devanagari}, {0x094D, TextScript::Devanagari}, {0x093F, TextScript::Devanagari},
        {0x0964, TextScript::Common},     {0x0E01, TextScript::Thai},       {0x0E48, TextScript::Thai},
        {0x0E3F, TextScript::Common},     {0xAC00, TextScript::Hangul},     {0x3042, TextScript::Han},
        {0x30A2, TextScript::Han},        {0x30FC, TextScript::Common},     {0x4E2D, TextScript::Han},
        {0xFF1F, TextScript::Common},     {0x0301, TextScript::Inherited},  {0x200D, TextScript::Inherited},
        {0x05D0, TextScript::Hebrew},     {0x0628, TextScript::Arabic},     {0x10FFFF, TextScript::Common},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(scriptOf(c.cp), c.script) << "U+" << std::hex << static_cast<unsigned>(c.cp);
    }
    EXPECT_STREQ(scriptTag(TextScript::Devanagari), "Deva");
    EXPECT_STREQ(scriptTag(TextScript::Thai), "Thai");
    EXPECT_STREQ(scriptTag(TextScript::Common), "Zyyy");
    EXPECT_TRUE(isRightToLeft(TextScript::Arabic));
    EXPECT_FALSE(isRightToLeft(TextScript::Devanagari));
    EXPECT_EQ(runScript(U"10 \u0915\u094D\u092F"), TextScript::Devanagari);
    EXPECT_EQ(runScript(U"100 ?"), TextScript::Common);
}

using TextRunsTest = SceneFixture;

// Each run's text is of one script (shared characters aside), and all the
// letters of one script in a line sit in runs of one font.
void expectRunsOfOneScript(const Label& label) {
    for (const TextLayoutLine& line : label.getLayout().lines) {
        std::map<TextScript, std::string> fontOfScript;
        for (const TextLayoutRun& run : line.runs) {
            const TextScript script = runScript(decodeUtf8(run.text));
            for (char32_t cp : decodeUtf8(run.text)) {
                const TextScript own = scriptOf(cp);
                if (own != TextScript::Common && own != TextScript::Inherited) {
                    EXPECT_EQ(own, script) << run.text;
                }
            }
            if (script == TextScript::Common) continue;
            auto [it, added] = fontOfScript.emplace(script, run.font.path);
            if (!added) {
                EXPECT_EQ(it->second, run.font.path) << run.text;
            }
        }
    }
}

TEST_F(TextRunsTest, MixedScriptsMakeRunsOfOneScriptEach) {
    const char* texts[] = {
        "ศูนย์เกมในการตั้งค่า iPhone",
        "★10 अधिग्रहण की जरूरत है।",
        "क्या आप चाहते है अपना खेल \nबंद करना निश्चत करे?",
        "Game Center'a giriş yapınız ゲーム 게임 Привет",
        "Bạn có muốn kết thúc trò chơi không?",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        Label* label = Label::createWithSystemFont(text, "Courier", 15);
        ASSERT_NE(label, nullptr);
        expectRunsOfOneScript(*label);
    }
}

TEST_F(TextRunsTest, ALineOfOneScriptTheMainFontLacksIsOneRunInOneFont) {
    // The Devanagari line, spaces included, is shaped as one piece, as hb-view would.
    Label* hindi = Label::createWithSystemFont("क्या आप चाहते है अपना खेल", "Courier", 15);
    ASSERT_EQ(hindi->getLayout().lines.at(0).runs.size(), 1u);
    EXPECT_NE(hindi->getLayout().lines[0].runs[0].font, hindi->getFontFace());
    // Vietnamese letters the main font lacks: the whole line moves to one font
    // that has them all rather than changing font from word to word.
    Label* vietnamese = Label::createWithSystemFont("Bạn có muốn kết thúc trò chơi không", "Courier", 15);
    std::set<std::string> fonts;
    for (const TextLayoutRun& run : vietnamese->getLayout().lines.at(0).runs) fonts.insert(run.font.path);
    EXPECT_EQ(fonts.size(), 1u);
}

}  // namespace
}  // namespace engine::testing
