/*
 * Checks where the item tutorial cuts its hole in the shade and which text it shows, for each kind
 * of item and several screen shapes. Screens are plain values and rectangles are compared as
 * strings, so a failure prints readable numbers and no scene is needed.
 */
#include <gtest/gtest.h>

#include <string>

#include "stage/ItemTutorialScript.h"

namespace {

// Fractions are cut off by the casts, so positions are compared in whole units only.
std::string text(const loom::Rect& r) {
    return std::to_string(static_cast<int>(r.origin.x)) + "," + std::to_string(static_cast<int>(r.origin.y)) +
           "," + std::to_string(static_cast<int>(r.size.width)) + "," +
           std::to_string(static_cast<int>(r.size.height));
}

TutorialScreen screen(int width, int height, bool banner, int bottom = 0, int side = 0) {
    TutorialScreen s;
    s.width = width;
    s.height = height;
    // A square screen counts as portrait.
    s.landscape = height < width;
    s.bottomBanner = banner;
    s.bottomInset = bottom;
    s.sideInset = side;
    return s;
}

// The origin is the hole's top-left corner, with y growing upwards. In portrait the banner's room
// lifts the hole by 100, from 96 to 196, and a bottom inset by its own size, 96 + 34 = 130.
// Landscape puts three buttons in the first row and two in the second. There the height follows
// the screen: 900 instead of 640 moves the potion from 301 to 561.
TEST(ItemTutorialScript, OneHoleOverEachButtonOfTheBar) {
    const TutorialScreen tall = screen(640, 1100, true);
    const TutorialScreen tallNoBanner = screen(640, 1100, false);
    const TutorialScreen wide = screen(1100, 640, false);
    const struct {
        const char* name;
        int kind;
        TutorialScreen screen;
        const char* hole;
        const char* key;
    } cases[] = {
        {"potion, portrait with the banner room", 1, tall, "174,196,92,92", "tutorial_txt_step0701"},
        {"row broom, portrait", 2, tall, "266,196,92,92", "tutorial_txt_step0801"},
        {"column broom, portrait", 3, tall, "358,196,92,92", "tutorial_txt_step0901"},
        {"stone, portrait", 4, tall, "450,196,92,92", "tutorial_txt_step1001"},
        {"random view, portrait", 5, tall, "538,196,92,92", "tutorial_txt_step1101"},
        {"potion, portrait without the banner", 1, tallNoBanner, "174,96,92,92", "tutorial_txt_step0701"},
        {"potion, portrait over a bottom inset", 1, screen(640, 1100, false, 34), "174,130,92,92",
         "tutorial_txt_step0701"},
        {"potion, landscape", 1, wide, "27,301,92,92", "tutorial_txt_step0701"},
        {"row broom, landscape", 2, wide, "125,301,92,92", "tutorial_txt_step0801"},
        {"column broom, landscape", 3, wide, "223,301,92,92", "tutorial_txt_step0901"},
        {"stone, landscape, second row", 4, wide, "81,204,92,92", "tutorial_txt_step1001"},
        {"random view, landscape, second row", 5, wide, "179,204,92,92", "tutorial_txt_step1101"},
        {"potion, wide landscape", 1, screen(1600, 900, false), "167,561,92,92", "tutorial_txt_step0701"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(text(ItemTutorialScript::holeFor(c.kind, c.screen)), c.hole);
        EXPECT_EQ(ItemTutorialScript::textKey(c.kind), c.key);
    }
}

// 0 and 6 lie directly beside the valid kinds 1 to 5. Such a kind yields an empty key and an empty
// rectangle even on a normal screen.
TEST(ItemTutorialScript, KindsOutsideTheBarHaveNoPage) {
    for (int kind : {0, 6, 10, -1}) {
        SCOPED_TRACE(kind);
        EXPECT_FALSE(ItemTutorialScript::isItemKind(kind));
        EXPECT_EQ(ItemTutorialScript::textKey(kind), "");
        EXPECT_EQ(text(ItemTutorialScript::holeFor(kind, screen(640, 1100, true))), "0,0,0,0");
    }
}

}  // namespace
