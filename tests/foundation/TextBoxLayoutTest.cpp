/*
 * Checks the arithmetic that fits a text into a box, using plain sizes and numbers without any
 * node or loaded font. The pieces build on each other: a family gives a font file, the sizes give
 * a shrink scale, and that scale goes into the placement along with a vertical offset and an
 * optional icon. Positions are those of the centres of label and icon, measured from the centre of
 * the box with y pointing up.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "foundation/TextBoxLayout.h"

namespace {

using loom::Size2;

TEST(TextBoxLayoutTest, FamiliesMapToTheirFontFiles) {
    // The flag only adds the three language fonts; the two display fonts map the same way with or
    // without it. A name that is not known, or empty, ends at arial.ttf.
    struct Case {
        const char* family;
        bool withLanguageFonts;
        const char* expected;
    } cases[] = {
        {"Luckiest Guy", false, "fonts/luckiest-guy.regular.ttf"},
        {"Berlin Sans FB Demi", false, "fonts/BerlinSansFBDemi-Bold.ttf"},
        {"Arial", false, "fonts/arial.ttf"},
        {"", false, "fonts/arial.ttf"},
        {"Changa One", false, "fonts/arial.ttf"},  // the style lookup renames it first
        // A box being set up never picks a language font by itself.
        {"NanumGothicBold", false, "fonts/arial.ttf"},
        {"mplus", false, "fonts/arial.ttf"},
        {"NotoSansCJKsc", false, "fonts/arial.ttf"},
        // After a text outside ASCII switched the family.
        {"NanumGothicBold", true, "fonts/NanumGothicBold.ttf"},
        {"mplus", true, "fonts/mplus-1p-bold.ttf"},
        {"NotoSansCJKsc", true, "fonts/NotoSansCJKsc-Bold.otf"},
        {"Luckiest Guy", true, "fonts/luckiest-guy.regular.ttf"},
        {"Berlin Sans FB Demi", true, "fonts/BerlinSansFBDemi-Bold.ttf"},
        {"Times", true, "fonts/arial.ttf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextBoxLayout::fontFileFor(c.family, c.withLanguageFonts), c.expected)
            << c.family << " " << c.withLanguageFonts;
}

TEST(TextBoxLayoutTest, ShrinksByTheTighterRatioAndNeverGrows) {
    // The scale is the smaller of box / label for width and height, capped at 1. For "both, width
    // tighter" that is 100 / 400 = 0.25 against 30 / 40 = 0.75. Multi-line text uses the height
    // alone. A box side of zero or less must not reach the scale, since it would make the text
    // vanish or turn it over; the last two cases stay at 1.
    struct Case {
        const char* name;
        bool multiLine;
        int boxWidth, boxHeight;
        Size2 label;
        float expected;
    } cases[] = {
        {"fits", false, 200, 50, Size2(100, 40), 1.0f},
        {"exactly fits", false, 100, 40, Size2(100, 40), 1.0f},
        {"too wide", false, 100, 50, Size2(400, 40), 0.25f},
        {"too tall", false, 400, 20, Size2(100, 40), 0.5f},
        {"both, width tighter", false, 100, 30, Size2(400, 40), 0.25f},
        {"both, height tighter", false, 300, 10, Size2(400, 40), 0.25f},
        {"multi-line ignores width", true, 100, 50, Size2(400, 40), 1.0f},
        {"multi-line too tall", true, 100, 30, Size2(80, 120), 0.25f},
        {"empty label", false, 100, 30, Size2(0, 0), 1.0f},
        {"lines of no width", false, 0, 30, Size2(0, 60), 0.5f},
        {"no room at all", false, 0, 0, Size2(50, 20), 1.0f},
        {"icon wider than the box", false, -20, 30, Size2(50, 20), 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(TextBoxLayout::fitScale(c.multiLine, c.boxWidth, c.boxHeight, c.label), c.expected)
            << c.name;
}

// Box 200 x 100, label 80 x 30.
TEST(TextBoxLayoutTest, PlacesTheTextOnTheNineGridPoints) {
    const Size2 box(200, 100), label(80, 30);
    // At full size the left column is -100 + 80 / 2 = -60 and the top row 50 - 30 / 2 = 35. At
    // half size the left column becomes -100 + 40 / 2 = -80, while the right column stays at 100 -
    // 80 / 2 = 60.
    struct Case {
        TextAlign align;
        float scale;
        float x, y;
    } cases[] = {
        {TEXT_TOP_LEFT, 1, -60, 35},
        {TEXT_MIDDLE_LEFT, 1, -60, 0},
        {TEXT_BOTTOM_LEFT, 1, -60, -35},
        {TEXT_TOP_CENTER, 1, 0, 35},
        {TEXT_CENTER, 1, 0, 0},
        {TEXT_BOTTOM_CENTER, 1, 0, -35},
        {TEXT_TOP_RIGHT, 1, 60, 35},
        {TEXT_MIDDLE_RIGHT, 1, 60, 0},
        {TEXT_BOTTOM_RIGHT, 1, 60, -35},
        // Shrunk to half: the left column hugs the edge; the right column and the rows still use
        // the unscaled size, as the screens were laid out against.
        {TEXT_MIDDLE_LEFT, 0.5f, -80, 0},
        {TEXT_MIDDLE_RIGHT, 0.5f, 60, 0},
        {TEXT_TOP_CENTER, 0.5f, 0, 35},
    };
    for (const Case& c : cases) {
        TextBoxLayout::Placement placement =
            TextBoxLayout::place(c.align, box, label, c.scale, 0, false, 0, 0);
        EXPECT_FLOAT_EQ(placement.label.x, c.x) << c.align << " at " << c.scale;
        EXPECT_FLOAT_EQ(placement.label.y, c.y) << c.align << " at " << c.scale;
    }
}

TEST(TextBoxLayoutTest, TheOffsetMovesEveryRow) {
    const Size2 box(200, 100), label(80, 30);
    for (TextAlign align : {TEXT_TOP_CENTER, TEXT_CENTER, TEXT_BOTTOM_CENTER}) {
        float plain = TextBoxLayout::place(align, box, label, 1, 0, false, 0, 0).label.y;
        EXPECT_FLOAT_EQ(TextBoxLayout::place(align, box, label, 1, -3, false, 0, 0).label.y, plain - 3)
            << align;
    }
    // The offset is a tenth of the size, downward, cut to whole points: 25 gives -2 and 9 gives
    // none.
    struct Case {
        int textSize;
        int offset;
    } sizes[] = {{30, -3}, {25, -2}, {9, 0}, {50, -5}};
    for (const Case& c : sizes) EXPECT_EQ(TextBoxLayout::offsetYFor(c.textSize), c.offset) << c.textSize;
    EXPECT_TRUE(TextBoxLayout::hasOffsetY("Luckiest Guy"));
    EXPECT_FALSE(TextBoxLayout::hasOffsetY("Berlin Sans FB Demi"));
    EXPECT_FALSE(TextBoxLayout::hasOffsetY("NanumGothicBold"));
}

// Label 80 x 30 at scale s in a 200 x 100 box, icon 40 wide.
TEST(TextBoxLayoutTest, AnIconPushesTheTextRightAndEndsAGapBeforeIt) {
    const Size2 box(200, 100), label(80, 30);
    // In the centre the text moves by half the icon plus half the gap: 40 / 2 + 10 / 2 = 25. Its
    // left edge is then 25 - 40 = -15, and the icon's centre lies at -15 - 10 - 20 = -45. On the
    // left it moves by the whole 40 + 10, and on the right not at all. A gap of 5 adds only 2 in
    // the centre, but the full 5 still separates icon and text.
    struct Case {
        const char* name;
        TextAlign align;
        float scale;
        int gap;
        float labelX;
        float iconX;
    } cases[] = {
        {"centre, gap 10", TEXT_CENTER, 1, 10, 25, 25 - 40 - 10 - 20},
        {"centre, odd gap halves in whole points", TEXT_CENTER, 1, 5, 22, 22 - 40 - 5 - 20},
        {"centre, no gap kept", TEXT_CENTER, 1, 0, 20, 20 - 40 - 20},
        {"left, gap 10", TEXT_MIDDLE_LEFT, 1, 10, -60 + 50, -10 - 40 - 10 - 20},
        {"left, shrunk", TEXT_MIDDLE_LEFT, 0.5f, 10, -80 + 50, -30 - 20 - 10 - 20},
        {"right stays put", TEXT_MIDDLE_RIGHT, 1, 10, 60, 60 - 40 - 10 - 20},
    };
    for (const Case& c : cases) {
        TextBoxLayout::Placement placement =
            TextBoxLayout::place(c.align, box, label, c.scale, 0, true, 40, c.gap);
        EXPECT_FLOAT_EQ(placement.label.x, c.labelX) << c.name;
        EXPECT_FLOAT_EQ(placement.iconX, c.iconX) << c.name;
        // The icon's right edge stands `gap` points left of the text's left edge.
        float textLeft = placement.label.x - label.width * c.scale / 2;
        // 20 is half the icon's width. The icon keeps its full size when the label is shrunk, so
        // no scale is applied to it.
        EXPECT_FLOAT_EQ(placement.iconX + 20, textLeft - c.gap) << c.name;
    }
}

TEST(TextBoxLayoutTest, AFractionalIconWidthShiftsByWholePoints) {
    const Size2 box(200, 100), label(80, 30);
    // The shift is cut, not rounded: 25.5 becomes 25 here, and 43.7 becomes 43 in the next check.
    EXPECT_FLOAT_EQ(TextBoxLayout::place(TEXT_CENTER, box, label, 1, 0, true, 41, 10).label.x,
                    25);  // 20.5 + 5
    EXPECT_FLOAT_EQ(TextBoxLayout::place(TEXT_MIDDLE_LEFT, box, label, 1, 0, true, 40.7f, 3).label.x,
                    -60 + 43);
}

TEST(TextBoxLayoutTest, WholePointsCutTowardZeroAndStayWithinTheIntRange) {
    // Converting a float outside the int range is undefined in C++, so the limits have to be
    // handled before the cast. NaN compares false with both limits and needs its own answer, 0.
    struct Case {
        float value;
        int expected;
    } cases[] = {
        {3.9f, 3},           {-3.9f, -3},          {0.0f, 0}, {3e9f, INT_MAX}, {-3e9f, INT_MIN},
        {INFINITY, INT_MAX}, {-INFINITY, INT_MIN}, {NAN, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(TextBoxLayout::wholePoints(c.value), c.expected) << c.value;
}

}  // namespace
