// The consent screens (lossless WebP pictures that carry all their texts) and
// the terms agreement screen's panel, check box, terms text and the UI font.
#include "Pack.h"
#include "Style.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace assetgen {

// Has to stand outside the unnamed namespace below: declared in there, the name would have
// internal linkage and mean a different function.
std::vector<uint8_t> agreeTextPlist();

namespace {

// Centred lines, wrapped to the width, vertically centred in the canvas.
void paragraphs(Canvas& c, const std::vector<std::string>& texts, TextStyle st, float width, float lineHeight,
                float gap) {
    Fonts& fonts = Fonts::forThisThread();
    // Wrapping comes first and drawing second, because the starting height depends on the number
    // of lines in all the blocks.
    std::vector<std::vector<std::string>> blocks;
    float total = 0;
    for (const auto& t : texts) {
        blocks.push_back(fonts.wrap(t, st, width));
        total += static_cast<float>(blocks.back().size()) * lineHeight;
    }
    total += gap * static_cast<float>(blocks.size() - 1);
    // y is a text baseline, so the first one sits three quarters of a line below the top of the
    // block. With four lines of 20 in two blocks and a gap of 8, the total is 88; on a canvas 150
    // high the first baseline is 31 + 15 = 46.
    float y = (static_cast<float>(c.height()) - total) / 2 + lineHeight * 0.75f;
    for (const auto& lines : blocks) {
        for (const auto& line : lines) {
            fonts.draw(c, line, static_cast<float>(c.width()) / 2, y, st, Align::Center);
            y += lineHeight;
        }
        y += gap;
    }
}

// Keeps the last two textButton values the same for the consent buttons, which differ in canvas
// size, colour and text.
void consentButton(Canvas& c, Color base, const std::string& text) { textButton(c, base, text, 24, 30); }

// The body text of a consent board: navy paragraphs in the 400 x 150 panel.
void consentText(Canvas& c, const std::vector<std::string>& texts) {
    TextStyle st;
    st.font = FontId::SansRegular;
    st.size = 15.5f;
    st.fill = pal::navy;
    // A width of 380 on the 400-wide canvas leaves 10 free on both sides of the longest possible
    // line.
    paragraphs(c, texts, st, 380, 20, 8);
}

// Binary mode keeps the bytes unchanged on platforms that translate line ends. A file that cannot
// be opened throws; an empty one gives an empty vector.
std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// Hands the pack a name, a size and a drawing function for each picture. The lambdas capture
// nothing, so they do not depend on when they are run. The wording is part of the pictures, so a
// changed text shows only after they are generated again.
void addConsent(Pack& pack) {
    pack.image("res/gdpr/board.webp", 440, 460, [](Canvas& c) {
        // The gradient runs from 4 to 454, the top and bottom edge of the card (4 + 450), so the
        // two must change together.
        card(c, 4, 4, 432, 450, 30, Paint::vertical(4, pal::paper, 454, pal::cream), pal::navy, 5);
        c.fillRoundRect(30, 84, 380, 3, 1.5f, withAlpha(pal::coral, 0.7f));
        c.fillRoundRect(170, 14, 100, 6, 3, withAlpha(pal::sky, 0.5f));
    });
    pack.image("res/gdpr/title_gdpr.webp", 400, 56, [](Canvas& c) {
        label(c, "We Value Your Privacy", 200, 28, 30, pal::navy, FontId::SansBold, 0, pal::navy, 390);
    });
    pack.image("res/gdpr/content_gdpr.webp", 400, 150, [](Canvas& c) {
        consentText(c, {"We and our partners use your device identifier and how you play to show personalised ads, "
                        "measure them and improve the game.",
                        "You can change your choice at any time in Options. Tap AGREE to continue."});
    });
    pack.image("res/gdpr/learnmore.webp", 140, 40, [](Canvas& c) {
        label(c, "Learn more  \xE2\x80\xBA", 70, 19, 17, pal::sky, FontId::SansBold);
        // The underline spans 18 to 122 and so is centred on 70, like the label.
        c.fillRoundRect(18, 31, 104, 2, 1, withAlpha(pal::sky, 0.8f));
    });
    pack.image("res/gdpr/bt_agree_a.webp", 300, 64, [](Canvas& c) { consentButton(c, pal::mint, "AGREE"); });
    pack.image("res/gdpr/bt_agree_b.webp", 180, 64, [](Canvas& c) { consentButton(c, pal::mint, "AGREE"); });
    pack.image("res/gdpr/bt_disagree.webp", 180, 64, [](Canvas& c) { consentButton(c, pal::slate, "DISAGREE"); });
    pack.image("res/gdpr/title_notice.webp", 400, 56, [](Canvas& c) {
        label(c, "Withdraw Your Consent?", 200, 28, 30, pal::coralDeep, FontId::SansBold, 0, pal::navy, 390);
    });
    pack.image("res/gdpr/content_notice.webp", 400, 150, [](Canvas& c) {
        consentText(c, {"If you withdraw your consent, the game will close now.",
                        "The next time you start it, we will ask for your choice again. Do you want to withdraw?"});
    });
    pack.image("res/gdpr/bt_yes.webp", 180, 64, [](Canvas& c) { consentButton(c, pal::coral, "YES"); });
    pack.image("res/gdpr/bt_no.webp", 180, 64, [](Canvas& c) { consentButton(c, pal::slate, "NO"); });
    pack.image("res/gdpr/bt_option_gdpr.webp", 260, 68, [](Canvas& c) {
        // The returned height serves as the vertical centre of the circle, shield and label. The
        // label is centred at 153, to the right of the circle, which ends at 57.
        const float face = candyButton(c, 0, 0, 260, 68, pal::sky, 22, 6);
        c.fillCircle(36, face, 21, rgb(0xFFFFFF, 0.25f));
        iconShield(c, 36, face, 30, pal::white, pal::sky);
        label(c, "PRIVACY", 60 + (260 - 74) / 2.0f, face, 23, pal::white, FontId::SansBold, 2.5f,
              darken(pal::sky, 0.45f), 180);
    });
}

void addAgree(Pack& pack) {
    // Nine-slice panel behind the scrolling terms.
    pack.image("agree/popup.png", 96, 96, [](Canvas& c) {
        c.fillRoundRect(0, 0, 96, 96, 20, rgb(0xD9DCE5));
        // Inset by 3 with a corner radius of 17 instead of 20, so the grey border keeps its width
        // around the corners.
        c.fillRoundRect(3, 3, 90, 90, 17, pal::white);
    });
    pack.image("agree/notice_check_00.png", 440, 70, [](Canvas& c) {
        c.fillRoundRect(2, 5, 436, 60, 30, rgb(0xFFFFFF, 0.96f));
        c.strokeRoundRect(34, 19, 32, 32, 8, 3, pal::navy);
        TextStyle st;
        st.font = FontId::KoreanBold;
        st.size = 20;
        st.fill = pal::navy;
        Fonts& fonts = Fonts::forThisThread();
        // Measured to find the baseline that centres the text on 35, the middle of the box (19 +
        // 16). With an ascent of 16 and a descent of 4, for example, the baseline is 41.
        const TextMetrics m = fonts.measure("위 내용을 확인했으며 동의합니다", st);
        fonts.draw(c, "위 내용을 확인했으며 동의합니다", 84, 35 + (m.ascent - m.descent) / 2, st, Align::Left);
    });
    pack.image("agree/notice_check_01.png", 44, 44, [](Canvas& c) {
        // White goes down first and the thinner coral tick over it, which leaves a white rim; the
        // other order would cover the coral.
        iconCheck(c, 22, 21, 34, pal::white, 8.5f);
        iconCheck(c, 22, 21, 34, pal::coral, 5.5f);
    });
    pack.file("raw/agree_k.xml", AssetKind::Text, agreeTextPlist);
    // The font is read when this function is called, so a missing file throws then and not while
    // the pack is being filled.
    pack.file("fonts/arial.ttf", AssetKind::Font, [] { return readFile(kSansRegularFile); });
}

}  // namespace assetgen
