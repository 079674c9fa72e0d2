/*
 * Turns text, font and box settings into laid-out lines and a content size. Setters that affect
 * the layout store their value and call relayout(), which picks the size to render at, lays out
 * the text and sizes the node. getLineOrigin() reads that stored result, so any new setting that
 * changes the layout must call relayout() too.
 */
#include "engine/nodes/Label.h"

#include <cmath>

#include "engine/nodes/DescribeText.h"
#include "engine/render/Renderer.h"
#include "engine/services/FontMetrics.h"

namespace loom {

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size2& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    auto* label = new (std::nothrow) Label();
    return finishCreate(label,
                        label && label->init(text, fontFile, fontSize, dimensions, hAlignment, vAlignment));
}

bool Label::init(const std::string& text, const std::string& fontFile, float fontSize,
                 const Size2& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    text_ = text;
    fontFile_ = fontFile;
    fontSize_ = fontSize > 0 ? fontSize : 0;
    dimensions_ = Size2(std::fmax(dimensions.width, 0), std::fmax(dimensions.height, 0));
    hAlign_ = hAlignment;
    vAlign_ = vAlignment;
    relayout();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

void Label::setFontFile(const std::string& fontFile) {
    fontFile_ = fontFile;
    relayout();
}

void Label::setFontSize(float size) {
    fontSize_ = size > 0 ? size : 0;
    relayout();
}

void Label::enableOutline(const Rgba8& color, float width) {
    outlineColor_ = color;
    outlineWidth_ = width > 0 ? width : 0;
    relayout();
}

// Needs no relayout, since the shadow counts neither in the padding nor in the content size.
void Label::enableShadow(const Rgba8& color, const Size2& offset, int blurRadius) {
    shadow_ = true;
    shadowColor_ = color;
    shadowOffset_ = offset;
    shadowBlur_ = blurRadius > 0 ? blurRadius : 0;
}

void Label::setMaxLineWidth(float width) {
    maxLineWidth_ = width > 0 ? width : 0;
    relayout();
}

void Label::setDimensions(float width, float height) {
    dimensions_ = Size2(std::fmax(width, 0), std::fmax(height, 0));
    relayout();
}

void Label::setOverflow(LabelOverflow overflow) {
    overflow_ = overflow;
    relayout();
}

// A fixed box width takes precedence over the maximum line width; 0 means neither is set.
float Label::wrapWidth() const {
    return dimensions_.width > 0 ? dimensions_.width : maxLineWidth_;
}

float Label::padding() const {
    return hasOutline() ? outlineWidth_ : 0;
}

// Takes the size as a parameter so that shrinkToFit() can try several without touching the label's
// state.
TextLayoutResult Label::layoutAt(float size, bool& fallback) const {
    GlyphMetrics metrics = FontMetrics::getInstance()->metricsFor(fontFile_, size);
    fallback = metrics.isFallback();
    return TextLayout::layout(text_, metrics, wrapWidth());
}

// A broken word counts as not fitting, so shrinking goes on until words stay whole. Height is
// checked only when the box has one: with height 40 and outline 2, the lines may take 36. The
// small tolerance absorbs float rounding.
bool Label::fits(const TextLayoutResult& layout) const {
    if (layout.brokeWord) return false;
    if (dimensions_.height > 0 && layout.height + 2 * padding() > dimensions_.height + 1e-3f) return false;
    return true;
}

// The largest whole size (at most the font size) at which the text fits; 1 when none does.
float Label::shrinkToFit() {
    bool fallback = true;
    // The full size is tried first because it may be fractional, while the search below tries
    // whole sizes only.
    if (fontSize_ <= 1 || fits(layoutAt(fontSize_, fallback))) return fontSize_;
    int lo = 1, hi = int(std::floor(fontSize_));
    // A whole font size has just failed, so it is left out: 24 starts the search at 23, but 24.5
    // starts at 24.
    if (hi >= fontSize_) --hi;
    int best = 1;
    // Binary search, relying on smaller sizes fitting whenever a larger one does. With font size
    // 24 and 15 the largest that fits, it tries 12 (fits), 18 (fails), 15 (fits) and 16 (fails),
    // and returns 15.
    while (lo <= hi) {
        int mid = lo + (hi - lo) / 2;
        if (fits(layoutAt(float(mid), fallback))) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return float(best);
}

void Label::relayout() {
    // Shrinking needs a box side to fit into; a maximum line width alone does not trigger it.
    bool shrinking = overflow_ == LabelOverflow::Shrink && (dimensions_.width > 0 || dimensions_.height > 0);
    renderedSize_ = shrinking && fontSize_ > 0 ? shrinkToFit() : fontSize_;
    // Laid out again because the last size tried in the search may not be the chosen one; this
    // also sets fallback_ for the size in use.
    layout_ = layoutAt(renderedSize_, fallback_);
    bool empty = layout_.lines.empty();
    float pad = empty ? 0 : 2 * padding();
    // A fixed side is used as given, and a free one follows the text plus the outline on both
    // sides: text 100 wide with outline 2 gives 104. Without lines a free side is 0.
    float width = dimensions_.width > 0 ? dimensions_.width : (empty ? 0 : layout_.width + pad);
    float height = dimensions_.height > 0 ? dimensions_.height : (empty ? 0 : layout_.height + pad);
    setContentSize(Size2(width, height));
}

// Gives the line's left edge and top in the node's space, y up; an index past the last line gives
// a default Vec2. Centred vertically in height 100, a 60 high block starts at 80, so with line
// height 20 the third line (index 2) is at 40.
Vec2 Label::getLineOrigin(std::size_t index) const {
    if (index >= layout_.lines.size()) return Vec2();
    const Size2& size = getContentSize();
    float pad = padding();
    float lineWidth = layout_.lines[index].width;
    float x = pad;
    if (hAlign_ == TextHAlignment::Center) x = (size.width - lineWidth) / 2;
    if (hAlign_ == TextHAlignment::Right) x = size.width - pad - lineWidth;
    float block = layout_.height;
    float top = size.height - pad;
    if (vAlign_ == TextVAlignment::Center) top = (size.height + block) / 2;
    if (vAlign_ == TextVAlignment::Bottom) top = pad + block;
    return Vec2(x, top - float(index) * layout_.lineHeight);
}

void Label::draw(Renderer* renderer, const Affine& transform) {
    if (renderer) renderer->drawLabel(this, transform);
}

std::string Label::describeExtra() const {
    std::string out = describe::field("text", text_) + describe::field("font", fontFile_);
    out += describe::number("fontSize", fontSize_);
    if (renderedSize_ != fontSize_) out += describe::number("shrunkTo", renderedSize_);
    out += describe::color("textColor", textColor_);
    if (hasOutline())
        out += describe::color("outline", outlineColor_) + describe::number("outlineWidth", outlineWidth_);
    if (shadow_) out += describe::color("shadow", shadowColor_);
    if (hAlign_ == TextHAlignment::Center) out += " align=center";
    if (hAlign_ == TextHAlignment::Right) out += " align=right";
    if (wrapWidth() > 0) out += describe::number("wrapWidth", wrapWidth());
    return out;
}

}  // namespace loom
