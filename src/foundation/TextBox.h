#pragma once

#include <string>

#include "engine/core/Node.h"
#include "engine/nodes/Label.h"
#include "foundation/FontStyle.h"
#include "foundation/TextAlign.h"
#include "foundation/TextOverFlow.h"

// The game's one text widget: a box of fixed size showing one text in a named font style, placed
// at one of nine places of the box, shrunk until it fits, optionally with an icon left of it.
// Every popup, panel, list row and button caption is built from text boxes.
//
// The box's position is the centre of its area: its node-space origin is that centre, so the label
// and an icon placed at y 0 sit on the box's middle line. The anchor stays at (0, 0), so the
// bounding box starts at that centre rather than at the area's corner. Fading or tinting the box
// fades or tints its text and icon.
class TextBox : public loom::Node {
public:
    // Null when the node cannot be set up. A style the style file lacks gives the fallback style.
    static TextBox* create(int width, int height, const std::string& styleName, int fontSize, TextAlign align,
                           TextOverFlow overflow = TEXT_OVERFLOW_SHRINK, int spareA = 0, int spareB = 0);
    // A 0 x 0 box without a label; the caller goes on with `initWithParams`.
    static TextBox* create();

    using loom::Node::init;
    virtual bool init(int width, int height);
    bool initWithParams(int width, int height, const std::string& styleName, int fontSize, TextAlign align,
                        TextOverFlow overflow, int spareA, int spareB);

    // An empty text keeps the text shown. A text outside ASCII switches the box for good to the
    // current language's font (Korean, Japanese, Chinese), later ASCII texts included.
    void setText(const std::string& text);
    // The language's text of the key, or the key itself when there is none.
    void setCode(const std::string& key);
    // Puts `icon` left of the text and narrows the text area by its width and `gap`. With
    // `rememberGap` the gap also stays between icon and text; otherwise the icon touches the text.
    void addIcon(loom::Node* icon, int gap, bool rememberGap);
    // Wraps at `maxLineWidth`; from now on only the height is fitted.
    void setMultiLine(float maxLineWidth, int ignored);
    void setTextSize(int size);
    void changeTextColor(const loom::Rgba8& color);
    // An outline with `opacityPercent` of full alpha; the width is cut to whole points.
    void setStroke(const loom::Rgb8& color, float width, int opacityPercent);

    // The label's unscaled size and its text.
    float getTextWidth() const;
    float getTextHeight() const;
    std::string getText() const;

    loom::Label* getTextLabel() const { return textLabel.get(); }
    int getBoxWidth() const { return boxWidth; }
    int getBoxHeight() const { return boxHeight; }
    TextAlign getTextAlign() const { return textAlign; }
    int getTextSize() const { return textSize; }
    bool isMultiLine() const { return multiLine; }
    const std::string& getTextFontFile() const { return textFontFile; }
    const std::string& getTextFontName() const { return textFontName; }
    int getTextOffsetY() const { return textOffsetY; }
    int getIconGap() const { return iconGap; }

    const char* typeName() const override { return "TextBox"; }

    // The icon is the box's child with this tag.
    static constexpr int kIconTag = 0;

protected:
    TextBox() = default;

private:
    void createLabel(const FontStyle& style);
    void switchToLanguageFont();
    void fitLabel();
    void placeTextAndIcon();

    loom::RefPtr<loom::Label> textLabel;
    int boxWidth = 0;
    int boxHeight = 0;
    TextAlign textAlign = TEXT_CENTER;
    TextOverFlow textOverflow = TEXT_OVERFLOW_SHRINK;  // kept; the box always shrinks
    int spareParamA = 0;                               // kept from `create`; nothing reads them
    int spareParamB = 0;
    int textSize = 0;
    bool multiLine = false;
    std::string textFontFile;
    std::string textFontName;
    int textOffsetY = 0;
    int iconGap = 0;
};
