/*
 * Keeps a measured layout of a text and the box around it, and turns that layout into text runs
 * when drawn. Both init paths and the setters for text, font, size and box end in relayout(),
 * which measures the text and sets the node's size. Colour and alignment are stored through
 * setDrawn() instead and read at draw time. useFace() has to run before relayout(), which reads
 * the face it stores. draw() works from the stored layout and does not measure again.
 */
#include "engine/Label.h"

#include <algorithm>
#include <cmath>

namespace engine {

Label::Label() { setAnchorPoint(Vec2::ANCHOR_MIDDLE); }

Label* Label::create() { return createAutoreleased<Label>(); }

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    return createAutoreleasedWith<Label>(&Label::initWithSystemFont, text, fontName, fontSize, dimensions, hAlignment,
                                         vAlignment);
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    return createAutoreleasedWith<Label>(&Label::initWithTTF, text, fontFile, fontSize, dimensions, hAlignment,
                                         vAlignment);
}

bool Label::init() { return initWithSystemFont("", "", 12.0f, Size::ZERO, TextHAlignment::LEFT, TextVAlignment::TOP); }

bool Label::initWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                               const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    // The call names Node because Label::init() itself comes here; a virtual init() would recurse.
    if (!Node::init()) return false;
    systemFontName_ = fontName;
    ttfFile_.clear();
    useFace(FontLibrary::getInstance().resolveSystemFont(fontName));
    applyText(text, fontSize, dimensions, hAlignment, vAlignment);
    return true;
}

bool Label::initWithTTF(const std::string& text, const std::string& fontFile, float fontSize, const Size& dimensions,
                        TextHAlignment hAlignment, TextVAlignment vAlignment) {
    if (!Node::init()) return false;
    ttfFile_ = fontFile;
    useFace(FontLibrary::getInstance().resolveFontFile(fontFile));
    applyText(text, fontSize, dimensions, hAlignment, vAlignment);
    return true;
}

void Label::useFace(const std::optional<FontFaceId>& face) {
    // An unresolved font keeps the last face but draws nothing.
    hasFont_ = face.has_value();
    if (face) font_ = *face;
}

void Label::applyText(const std::string& text, float fontSize, const Size& dimensions, TextHAlignment hAlignment,
                      TextVAlignment vAlignment) {
    text_ = text;
    fontSize_ = fontSize;
    dimensions_ = dimensions;
    hAlignment_ = hAlignment;
    vAlignment_ = vAlignment;
    relayout();
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

// Also turns a font-file label into a system-font label, since the file name is dropped. There is
// no early return for an equal name, so the font is resolved again on each call.
void Label::setSystemFontName(const std::string& fontName) {
    systemFontName_ = fontName;
    ttfFile_.clear();
    useFace(FontLibrary::getInstance().resolveSystemFont(fontName));
    relayout();
}

void Label::setSystemFontSize(float fontSize) {
    // The same inputs lay the text out the same way: no work, no change.
    if (fontSize == fontSize_) return;
    fontSize_ = fontSize;
    relayout();
}

void Label::setTextColor(const Color4B& color) { setDrawn(textColor_, color); }

void Label::setDimensions(float width, float height) {
    // Negative sizes become 0, which relayout() reads as "follow the text". The comparison comes
    // after the clamping, so -5 on a label without a width changes nothing.
    const Size dimensions(std::max(0.0f, width), std::max(0.0f, height));
    if (dimensions == dimensions_) return;
    dimensions_ = dimensions;
    relayout();
}

// Alignment needs no relayout: line breaks and box size do not depend on it, and draw() places the
// lines afresh.
void Label::setAlignment(TextHAlignment hAlignment) { setDrawn(hAlignment_, hAlignment); }

void Label::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment) {
    setDrawn(hAlignment_, hAlignment);
    setDrawn(vAlignment_, vAlignment);
}

void Label::setHorizontalAlignment(TextHAlignment hAlignment) { setDrawn(hAlignment_, hAlignment); }
void Label::setVerticalAlignment(TextVAlignment vAlignment) { setDrawn(vAlignment_, vAlignment); }

void Label::setContentSize(const Size& size) {
    // Callers sizing a label mean its box.
    if (size == dimensions_) return;
    dimensions_ = size;
    relayout();
}

void Label::relayout() {
    markPictureChanged();
    // Without a font the layout is empty, so draw() adds nothing, while explicit dimensions still
    // give the node its size.
    layout_ = hasFont_ ? layoutText(text_, font_, fontSize_, dimensions_.width) : TextLayout{};
    const float width = dimensions_.width > 0.0f ? dimensions_.width : layout_.maxLineWidth;
    // Width and height are chosen separately. With dimensions 200 x 0 and three lines of height 20
    // the node becomes 200 x 60.
    const float height =
        dimensions_.height > 0.0f ? dimensions_.height : layout_.lineHeight * static_cast<float>(layout_.lines.size());
    // Calling Label's own override here would store the measured size as requested dimensions, and
    // the box would stop following the text.
    Node::setContentSize(Size(width, height));
}

void Label::draw(DrawList& list, const Transform& transform) {
    const Size& box = getContentSize();
    if (layout_.lines.empty() || getOpacity() == 0 || textColor_.a == 0) return;
    const float textHeight = layout_.lineHeight * static_cast<float>(layout_.lines.size());
    // y points up, so top is the upper edge of the first line. For a box of height 100 and text of
    // height 40 it is 100 for TOP, 70 for CENTER and 40 for BOTTOM. Text taller than the box
    // sticks out evenly at both ends with CENTER.
    float top = box.height;
    if (vAlignment_ == TextVAlignment::CENTER) top = box.height - (box.height - textHeight) * 0.5f;
    if (vAlignment_ == TextVAlignment::BOTTOM) top = textHeight;

    const Color3B& tint = getColor();
    // Text colour and node colour multiply per channel, with 255 as one: 128 and 128 give 128 *
    // 128 / 255 = 64.
    const Color3B color(static_cast<std::uint8_t>(textColor_.r * tint.r / 255),
                        static_cast<std::uint8_t>(textColor_.g * tint.g / 255),
                        static_cast<std::uint8_t>(textColor_.b * tint.b / 255));
    const float alpha = static_cast<float>(textColor_.a) / 255.0f * static_cast<float>(getOpacity()) / 255.0f;
    // The lengths of the transformed x and y axes give the scale without the rotation: a = 0, b =
    // 2 (a quarter turn at double size) still yields 2.
    const Vec2 scale(std::hypot(transform.a, transform.b), std::hypot(transform.c, transform.d));

    for (const TextLayoutLine& line : layout_.lines) {
        float x = 0.0f;
        if (hAlignment_ == TextHAlignment::CENTER) x = (box.width - line.width) * 0.5f;
        if (hAlignment_ == TextHAlignment::RIGHT) x = box.width - line.width;
        for (const TextLayoutRun& run : line.runs) {
            if (run.text.empty()) continue;
            TextRun out;
            out.text = run.text;
            out.fontPath = run.font.path;
            out.fontFaceIndex = run.font.index;
            out.fontSize = static_cast<float>(layout_.pixelSize);
            out.ascent = layout_.ascent;
            // A run's x counts from the start of its line, so the line's alignment offset is
            // added. The rectangle reaches one line height down from top and is then carried
            // through the node's transform.
            out.corners = quadFor(Rect(x + run.x, top - layout_.lineHeight, run.width, layout_.lineHeight), transform);
            out.scale = scale;
            out.color = color;
            out.alpha = alpha;
            out.node = this;
            list.add(std::move(out));
        }
        top -= layout_.lineHeight;
    }
}

}  // namespace engine
