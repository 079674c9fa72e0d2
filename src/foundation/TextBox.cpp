/*
 * Builds one label in a named style and keeps it fitted and placed inside the box. The full
 * `create` runs `initWithParams`, which resolves the style and font file into fields and then lets
 * `createLabel` read them. After that `setText` drives the work: it settles the font, sets the
 * string, lets `fitLabel` choose the scale and ends in `placeTextAndIcon`, which reads that scale
 * and so has to come last. The label can be missing, so each public method that uses it tests it
 * first.
 */
#include "foundation/TextBox.h"

#include <algorithm>

#include "foundation/LanguageManager.h"
#include "foundation/StringUtil.h"
#include "foundation/TextBoxLayout.h"

namespace {

// Measured once when the label is made, so the font is opened before the first real text.
const char* const kSampleText = "ajghl~!";
const loom::Size2 kShadowOffset(2, -2);

// Aligns the lines of a wrapped text against each other; where the label sits in the box is worked
// out separately by `TextBoxLayout::place`.
loom::TextHAlignment lineAlignmentFor(TextAlign align) {
    switch (textAlignColumn(align)) {
        case 2:
            return loom::TextHAlignment::Right;
        case 1:
            return loom::TextHAlignment::Center;
        default:
            return loom::TextHAlignment::Left;
    }
}

}  // namespace

TextBox* TextBox::create(int width, int height, const std::string& styleName, int fontSize, TextAlign align,
                         TextOverFlow overflow, int spareA, int spareB) {
    // A failed allocation gives null here rather than an exception, and the `&&` below keeps
    // `initWithParams` from being called on it.
    auto* box = new (std::nothrow) TextBox();
    return loom::finishCreate(
        box, box && box->initWithParams(width, height, styleName, fontSize, align, overflow, spareA, spareB));
}

TextBox* TextBox::create() {
    auto* box = new (std::nothrow) TextBox();
    return loom::finishCreate(box, box && box->init(0, 0));
}

bool TextBox::init(int width, int height) {
    if (!Node::init()) return false;
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    setContentSize(loom::Size2(float(width), float(height)));
    boxWidth = width;
    boxHeight = height;
    return true;
}

bool TextBox::initWithParams(int width, int height, const std::string& styleName, int fontSize,
                             TextAlign align, TextOverFlow overflow, int spareA, int spareB) {
    if (!init(width, height)) return false;
    // Size and font name are taken from the returned style, not from the arguments. All fields up
    // to `textFontFile` must be set before `createLabel`, which reads them.
    FontStyle style = LanguageManager::getInstace()->getFontStyle(styleName, fontSize);
    textAlign = align;
    textOverflow = overflow;
    spareParamA = spareA;
    spareParamB = spareB;
    textSize = style.fontSize;
    textFontName = style.fontName;
    textFontFile = TextBoxLayout::fontFileFor(textFontName, false);
    createLabel(style);
    return true;
}

void TextBox::createLabel(const FontStyle& style) {
    // A second `initWithParams` replaces the label instead of stacking another one on top of it.
    if (textLabel) textLabel->removeFromParent();
    textLabel = loom::Label::createWithTTF(kSampleText, textFontFile, float(textSize));
    // Without a label the box still counts as created; it just shows no text.
    if (!textLabel) return;
    textLabel->setString("");
    textLabel->setHorizontalAlignment(lineAlignmentFor(textAlign));
    textLabel->setTextColor(loom::Rgba8(style.fontColor, 255));
    addChild(textLabel.get());
    if (style.shadowSize > 0)
        textLabel->enableShadow(loom::Rgba8(style.shadowColor, 255), kShadowOffset,
                                TextBoxLayout::wholePoints(style.shadowSize));
    if (style.strokeSize > 0)
        textLabel->enableOutline(loom::Rgba8(style.strokeColor, 255),
                                 float(TextBoxLayout::wholePoints(style.strokeSize)));
}

// The order matters: the font switch changes the family the offset test looks at, and the label
// can be measured for fitting only once it holds the new string. An empty text skips all that but
// still places the text already shown.
void TextBox::setText(const std::string& text) {
    if (textLabel && !text.empty()) {
        if (StringUtil::checkInternationalChar(text)) switchToLanguageFont();
        if (TextBoxLayout::hasOffsetY(textFontName)) textOffsetY = TextBoxLayout::offsetYFor(textSize);
        textLabel->setString(text);
        fitLabel();
    }
    placeTextAndIcon();
}

void TextBox::setCode(const std::string& key) {
    setText(LanguageManager::getInstace()->getText(key));
}

// One way: once a box has shown Korean, Japanese or Chinese it keeps that font.
void TextBox::switchToLanguageFont() {
    // Needs a label, which `setText` has tested. The `true` below unlocks the Korean, Japanese and
    // Chinese files that `initWithParams` leaves out.
    textFontName = LanguageManager::getInstace()->getFontName(textFontName);
    textFontFile = TextBoxLayout::fontFileFor(textFontName, true);
    textLabel->setFontFile(textFontFile);
}

void TextBox::fitLabel() {
    // Undoes the shrink of the previous text, so a short text after a long one returns to full
    // size.
    if (textLabel->getScaleX() < 1 || textLabel->getScaleY() < 1) textLabel->setScale(1.0f);
    // The factor comes from the unscaled label size: a 400 x 40 label in a 200 x 50 area gives
    // min(0.5, 1.25) = 0.5.
    float factor = TextBoxLayout::fitScale(multiLine, boxWidth, boxHeight, textLabel->getContentSize());
    if (factor < 1) textLabel->setScale(factor);
}

void TextBox::placeTextAndIcon() {
    if (!textLabel) return;
    loom::Node* icon = getChildByTag(kIconTag);
    float iconWidth = icon ? icon->getContentSize().width : 0;
    // Placement uses the full content size, while fitting uses `boxWidth` and `boxHeight`, which
    // `addIcon` changes.
    TextBoxLayout::Placement placement =
        TextBoxLayout::place(textAlign, getContentSize(), textLabel->getContentSize(), textLabel->getScaleX(),
                             textOffsetY, icon != nullptr, iconWidth, iconGap);
    textLabel->setPosition(placement.label);
    // The placement is of the icon's centre, whatever anchor the caller gave it.
    if (icon) icon->setPositionX(placement.iconX + (icon->getAnchorPoint().x - 0.5f) * iconWidth);
}

void TextBox::addIcon(loom::Node* icon, int gap, bool rememberGap) {
    // An icon shown elsewhere cannot be added here; narrowing the text area for it would be wrong.
    if (!icon || icon->getParent()) return;
    const loom::Size2& iconSize = icon->getContentSize();
    // A 200-point area with a 40-point icon and a gap of 10 leaves 150. The new width counts from
    // the next non-empty `setText` on, since `fitLabel` runs only there.
    boxWidth = TextBoxLayout::wholePoints(float(boxWidth) - iconSize.width - float(gap));
    if (rememberGap) iconGap = gap;
    if (iconSize.height > float(boxHeight)) boxHeight = TextBoxLayout::wholePoints(iconSize.height);
    addChild(icon, icon->getLocalZOrder(), kIconTag);
    placeTextAndIcon();
}

void TextBox::setMultiLine(float maxLineWidth, int /*ignored*/) {
    // Set even without a label, because `fitLabel` reads the flag later to leave the width out.
    multiLine = true;
    if (!textLabel) return;
    textLabel->setMaxLineWidth(maxLineWidth);
    textLabel->setOverflow(loom::LabelOverflow::Shrink);
}

void TextBox::setTextSize(int size) {
    // Scale and vertical offset follow the new size only at the next non-empty `setText`.
    textSize = size;
    if (textLabel) textLabel->setFontSize(float(size));
}

void TextBox::changeTextColor(const loom::Rgba8& color) {
    if (textLabel) textLabel->setTextColor(color);
}

void TextBox::setStroke(const loom::Rgb8& color, float width, int opacityPercent) {
    if (!textLabel) return;
    // Clamping first keeps the value within a byte: 50 percent gives 127 (whole division), 150
    // percent gives 255.
    int alpha = std::clamp(opacityPercent, 0, 100) * 255 / 100;
    textLabel->enableOutline(loom::Rgba8(color, static_cast<uint8_t>(alpha)),
                             float(TextBoxLayout::wholePoints(width)));
}

float TextBox::getTextWidth() const {
    return textLabel ? textLabel->getContentSize().width : 0;
}

float TextBox::getTextHeight() const {
    return textLabel ? textLabel->getContentSize().height : 0;
}

std::string TextBox::getText() const {
    return textLabel ? textLabel->getString() : std::string();
}
