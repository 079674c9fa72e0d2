#pragma once

#include <string>

#include "engine/core/Types.h"
#include "foundation/TextAlign.h"

// The arithmetic of a text box, apart from any node: which font file a family is drawn with, how
// far a text is shrunk to fit, and where the text and its icon sit. Used by TextBox; positions are
// relative to the centre of the box.
class TextBoxLayout {
public:
    struct Placement {
        loom::Vec2 label;  // centre of the text
        float iconX = 0;   // centre of the icon, when the box has one
    };

    // The font file of a family. The Korean, Japanese and Chinese files are picked only when
    // `withLanguageFonts` (after a text outside ASCII switched the box); otherwise such a family
    // falls to the default file like any unknown one.
    static std::string fontFileFor(const std::string& family, bool withLanguageFonts);

    // The factor a label of `labelSize` (unscaled) is scaled by to fit the text area: below 1 when
    // it must shrink, else 1. A multi-line text is fitted by height alone (its width wraps).
    static float fitScale(bool multiLine, int boxWidth, int boxHeight, const loom::Size2& labelSize);

    // `box` is the box's content size, `labelSize` the label's unscaled size and `labelScaleX` its
    // horizontal scale. Only the left column takes the scale into account; the right column and
    // every row place the text by its unscaled size, which screens have been laid out against.
    static Placement place(TextAlign align, const loom::Size2& box, const loom::Size2& labelSize,
                           float labelScaleX, int offsetY, bool hasIcon, float iconWidth, int iconGap);

    // A size cut to whole points, toward zero; sizes beyond the int range (a broken style file)
    // stay at its ends rather than wrap.
    static int wholePoints(float value);

    // Extra vertical offset of a family: "Luckiest Guy" sits size / 10 points lower (whole points),
    // any other family not at all.
    static bool hasOffsetY(const std::string& family);
    static int offsetYFor(int textSize) { return textSize / -10; }
};
