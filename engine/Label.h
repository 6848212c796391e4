#pragma once
// Text drawn with a system font or a font file, measured with the real font.
// With a width the text wraps and the height follows (unless a height is given).
#include <optional>
#include <string>

#include "engine/Font.h"
#include "engine/Node.h"

namespace engine {

class Label : public Node {
public:
    static Label* create();
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlignment = TextHAlignment::LEFT,
                                       TextVAlignment vAlignment = TextVAlignment::TOP);
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size::ZERO, TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);

    Label();
    bool init() override;
    bool initWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment);
    bool initWithTTF(const std::string& text, const std::string& fontFile, float fontSize, const Size& dimensions,
                     TextHAlignment hAlignment, TextVAlignment vAlignment);
    const char* kindName() const override { return "Label"; }

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }

    void setSystemFontName(const std::string& fontName);
    const std::string& getSystemFontName() const { return systemFontName_; }
    void setSystemFontSize(float fontSize);
    float getSystemFontSize() const { return fontSize_; }
    // Empty for system-font labels.
    const std::string& getTTFFile() const { return ttfFile_; }
    const FontFaceId& getFontFace() const { return font_; }

    // Multiplied with the node colour and opacity.
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return textColor_; }

    // width 0: one line per '\n', as wide as the text. height 0: as tall as the lines.
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return dimensions_; }
    void setWidth(float width) { setDimensions(width, dimensions_.height); }
    void setAlignment(TextHAlignment hAlignment);
    void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    void setHorizontalAlignment(TextHAlignment hAlignment);
    void setVerticalAlignment(TextVAlignment vAlignment);
    TextHAlignment getHorizontalAlignment() const { return hAlignment_; }
    TextVAlignment getVerticalAlignment() const { return vAlignment_; }

    int getStringNumLines() const { return static_cast<int>(layout_.lines.size()); }
    const TextLayout& getLayout() const { return layout_; }

    // The size follows the text; an explicit size is kept as the dimensions.
    void setContentSize(const Size& size) override;

    void draw(DrawList& list, const Transform& transform) override;

private:
    void useFace(const std::optional<FontFaceId>& face);
    void applyText(const std::string& text, float fontSize, const Size& dimensions, TextHAlignment hAlignment,
                   TextVAlignment vAlignment);
    void relayout();

    std::string text_;
    std::string systemFontName_;
    std::string ttfFile_;
    FontFaceId font_;
    bool hasFont_ = false;
    float fontSize_ = 12.0f;
    Size dimensions_;
    TextHAlignment hAlignment_ = TextHAlignment::LEFT;
    TextVAlignment vAlignment_ = TextVAlignment::TOP;
    Color4B textColor_ = Color4B::WHITE;
    TextLayout layout_;
};

}  // namespace engine
