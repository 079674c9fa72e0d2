/*
 * Does a text box's arithmetic as static functions that keep no state, so each result depends only
 * on the arguments and the constant font table. `fitScale` comes first in use: the scale the label
 * ends up with is passed on to `place`, which needs it to find the text's drawn left edge.
 */
#include "foundation/TextBoxLayout.h"

#include <algorithm>
#include <climits>

namespace {

const char* const kDefaultFontFile = "fonts/arial.ttf";
const char* const kOffsetFamily = "Luckiest Guy";

struct FamilyFont {
    const char* family;
    const char* file;
    bool languageFont;  // only after a text outside ASCII switched the box
};

// Searched from the top by exact, case-sensitive name.
const FamilyFont kFamilyFonts[] = {
    {"Luckiest Guy", "fonts/luckiest-guy.regular.ttf", false},
    {"Berlin Sans FB Demi", "fonts/BerlinSansFBDemi-Bold.ttf", false},
    {"NanumGothicBold", "fonts/NanumGothicBold.ttf", true},
    {"mplus", "fonts/mplus-1p-bold.ttf", true},
    {"NotoSansCJKsc", "fonts/NotoSansCJKsc-Bold.otf", true},
};

}  // namespace

std::string TextBoxLayout::fontFileFor(const std::string& family, bool withLanguageFonts) {
    for (const FamilyFont& font : kFamilyFonts) {
        if (family != font.family) continue;
        // Leaves the loop for the default file: "mplus" gives Arial until language fonts are
        // allowed.
        if (font.languageFont && !withLanguageFonts) break;
        return font.file;
    }
    return kDefaultFontFile;
}

float TextBoxLayout::fitScale(bool multiLine, int boxWidth, int boxHeight, const loom::Size2& labelSize) {
    // An axis the label has no extent on cannot overflow; leaving it out also keeps 0 / 0 away.
    bool byHeight = labelSize.height > 0;
    bool byWidth = !multiLine && labelSize.width > 0;
    if (!byHeight && !byWidth) return 1.0f;
    float heightRatio = byHeight ? float(boxHeight) / labelSize.height : 0;
    float widthRatio = byWidth ? float(boxWidth) / labelSize.width : 0;
    // The tighter axis decides: a 200 x 100 label in a 150 x 50 area gives min(0.75, 0.5) = 0.5.
    float factor = !byWidth ? heightRatio : !byHeight ? widthRatio : std::min(widthRatio, heightRatio);
    // A zero or negative area, as a wide icon can leave behind, gives 1 rather than a text scaled
    // to nothing or mirrored.
    return factor > 0 && factor < 1 ? factor : 1.0f;
}

TextBoxLayout::Placement TextBoxLayout::place(TextAlign align, const loom::Size2& box,
                                              const loom::Size2& labelSize, float labelScaleX, int offsetY,
                                              bool hasIcon, float iconWidth, int iconGap) {
    const float scaledHalfWidth = labelSize.width * labelScaleX / 2;
    const int column = textAlignColumn(align);
    const int row = textAlignRow(align);

    // Starts at the box's centre, so the middle column and middle row need no case of their own.
    Placement placement;
    float& x = placement.label.x;
    float& y = placement.label.y;
    // With a box 200 wide and a label 100 wide at scale 1, the left column gives 50 - 100 = -50
    // and the right column 100 - 50 = 50.
    if (column == 0) x = scaledHalfWidth - box.width / 2;
    if (column == 2) x = box.width / 2 - labelSize.width / 2;
    if (row == 0) y = box.height / 2 - labelSize.height / 2;
    if (row == 2) y = labelSize.height / 2 - box.height / 2;
    y += float(offsetY);

    if (!hasIcon) return placement;
    // The left column moves the text by the whole icon and gap, so the icon takes over the left
    // edge. The right column leaves the text where it is.
    if (column == 0) x += float(wholePoints(iconWidth + float(iconGap)));
    // Half the shift keeps icon and text centred as a pair: width 40 and gap 10 move the text by
    // 20 + 5 = 25.
    if (column == 1) x += float(wholePoints(iconWidth / 2 + float(iconGap / 2)));
    // The icon ends `iconGap` points left of the text.
    placement.iconX = x - scaledHalfWidth - float(iconGap) - iconWidth / 2;
    return placement;
}

int TextBoxLayout::wholePoints(float value) {
    // NaN would pass both range tests below, and converting it or an out-of-range float to int is
    // undefined.
    if (!(value == value)) return 0;  // NaN
    if (value >= float(INT_MAX)) return INT_MAX;
    if (value <= float(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}

bool TextBoxLayout::hasOffsetY(const std::string& family) {
    return family == kOffsetFamily;
}
