#pragma once

#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/services/TextLayout.h"

namespace loom {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };
// Shrink: with dimensions set, the font size goes down (in whole points) until the wrapped text
// fits them with no word cut; with only a maximum line width the text just wraps.
enum class LabelOverflow { None, Shrink };

// A text in a TrueType font: fill colour, outline, shadow, alignment, wrapping and shrinking. Every
// text box of the game holds one. Headless it keeps the text and its measured lines as data.
//
// Metrics: FreeType's advances and line height when the font file can be found and opened;
// otherwise the fixed fallback metric, in which every character (UTF-8 code point, not byte) is
// 0.6 x size wide and a line is 1.2 x size high (FontMetrics). So tests never depend on the fonts
// of the machine.
//
// Content size (unscaled): each axis with a fixed dimension takes it; otherwise the text's own
// size, the widest line by the number of lines x line height, plus the outline width on every side
// when an outline is on. An empty text measures 0 x 0.
class Label : public Node {
public:
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size2& dimensions = Size2(),
                                TextHAlignment hAlignment = TextHAlignment::Left,
                                TextVAlignment vAlignment = TextVAlignment::Top);
    bool init(const std::string& text, const std::string& fontFile, float fontSize, const Size2& dimensions,
              TextHAlignment hAlignment, TextVAlignment vAlignment);
    const char* typeName() const override { return "Label"; }
    std::string describeExtra() const override;

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    std::size_t getStringLength() const { return TextLayout::countCharacters(text_); }

    void setFontFile(const std::string& fontFile);
    const std::string& getFontFile() const { return fontFile_; }
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    // The size the text is laid out at: the font size, or less after shrinking.
    float getRenderedFontSize() const { return renderedSize_; }
    // The font file was missing or unreadable, so the fallback metric measures the text.
    bool usesFallbackMetrics() const { return fallback_; }

    void setTextColor(const Rgba8& color) { textColor_ = color; }
    const Rgba8& getTextColor() const { return textColor_; }

    // A width of 0 or less turns the outline off.
    void enableOutline(const Rgba8& color, float width);
    bool hasOutline() const { return outlineWidth_ > 0; }
    const Rgba8& getOutlineColor() const { return outlineColor_; }
    float getOutlineWidth() const { return outlineWidth_; }

    void enableShadow(const Rgba8& color, const Size2& offset, int blurRadius);
    bool hasShadow() const { return shadow_; }
    const Rgba8& getShadowColor() const { return shadowColor_; }
    const Size2& getShadowOffset() const { return shadowOffset_; }
    int getShadowBlurRadius() const { return shadowBlur_; }

    void setHorizontalAlignment(TextHAlignment alignment) { hAlign_ = alignment; }
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    void setVerticalAlignment(TextVAlignment alignment) { vAlign_ = alignment; }
    TextVAlignment getVerticalAlignment() const { return vAlign_; }

    // Lines wrap at this width (0: only at "\n"). A fixed width takes precedence.
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return maxLineWidth_; }
    // A fixed box (0 on an axis: that axis follows the text).
    void setDimensions(float width, float height);
    const Size2& getDimensions() const { return dimensions_; }
    void setOverflow(LabelOverflow overflow);
    LabelOverflow getOverflow() const { return overflow_; }

    const std::vector<TextLine>& getLines() const { return layout_.lines; }
    float getLineHeight() const { return layout_.lineHeight; }
    // Top-left corner of a line's box in the label's own space (y up), after alignment.
    Vec2 getLineOrigin(std::size_t index) const;

    void draw(Renderer* renderer, const Affine& transform) override;

private:
    Label() = default;
    void relayout();
    TextLayoutResult layoutAt(float size, bool& fallback) const;
    float wrapWidth() const;
    bool fits(const TextLayoutResult& layout) const;
    float shrinkToFit();
    float padding() const;

    std::string text_;
    std::string fontFile_;
    float fontSize_ = 12;
    float renderedSize_ = 12;
    bool fallback_ = true;
    Rgba8 textColor_{255, 255, 255, 255};
    Rgba8 outlineColor_{0, 0, 0, 255};
    float outlineWidth_ = 0;
    bool shadow_ = false;
    Rgba8 shadowColor_{0, 0, 0, 255};
    Size2 shadowOffset_;
    int shadowBlur_ = 0;
    TextHAlignment hAlign_ = TextHAlignment::Left;
    TextVAlignment vAlign_ = TextVAlignment::Top;
    float maxLineWidth_ = 0;
    Size2 dimensions_;
    LabelOverflow overflow_ = LabelOverflow::None;
    TextLayoutResult layout_;
};

}  // namespace loom
