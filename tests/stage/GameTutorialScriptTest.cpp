/*
 * Checks the table behind the game tutorial: for a page id and a screen it gives the holes, arrow,
 * message and touch rules of that page. Each case asks for one page and compares all of it with
 * fixed values, in landscape and portrait and once with a bottom inset. Rectangles and points are
 * turned into text first, which keeps the expected values short and the failure messages readable.
 * Ids outside the table are checked separately.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stage/GameTutorialId.h"
#include "stage/GameTutorialScript.h"

namespace {

using Script = GameTutorialScript;

// Casting to int drops the fraction, so a hole at 230.9 would read as 230. The order is x, y,
// width, height, and y is the upper edge: "320,230,110,120" reaches from y 230 down to 110.
std::string text(const loom::Rect& r) {
    return std::to_string(static_cast<int>(r.origin.x)) + "," + std::to_string(static_cast<int>(r.origin.y)) +
           "," + std::to_string(static_cast<int>(r.size.width)) + "," +
           std::to_string(static_cast<int>(r.size.height));
}
std::vector<std::string> holes(const Script::Page& page) {
    std::vector<std::string> out;
    for (const loom::Rect& hole : page.holes) out.push_back(text(hole));
    return out;
}
std::vector<std::string> points(const Script::Page& page) {
    std::vector<std::string> out;
    for (const loom::Vec2& p : page.points)
        out.push_back(std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)));
    return out;
}

// Landscape is derived from the size, and a square screen counts as portrait. The bottom inset is
// zero unless a case gives one.
TutorialScreen screen(int width, int height, int bottom = 0) {
    TutorialScreen s;
    s.width = width;
    s.height = height;
    s.landscape = height < width;
    s.bottomInset = bottom;
    return s;
}

TEST(GameTutorialScript, EveryPageOnBothScreenShapes) {
    const TutorialScreen wide = screen(1100, 640);
    const TutorialScreen tall = screen(640, 1100);
    // Places follow the screen in different ways. The first pot's hole moves to the middle in
    // portrait, 265 + 110 / 2 = 320, while the book button keeps 110 points from the right edge,
    // 1100 - 990 and 640 - 530. A bottom inset of 30 lifts the first pot's hole from 230 to 260
    // and its arrow from 240 to 270. The second pot page has an arrow type but no points for it.
    const struct {
        const char* name;
        int id;
        TutorialScreen screen;
        std::vector<std::string> holes;
        ArrowType arrow;
        std::vector<std::string> points;
        const char* key;
        int box;
        AlignType align;
        int offset;
        bool avatar, tapIcon, holesTouchable, messageFirst;
    } cases[] = {
        {"first pot, landscape", GAME_TUTORIAL_FIRST_POT, wide, {"320,230,110,120"}, ARROW_DOWN, {"375,240"},
         "tutorial_txt_step0101", 2, ALIGN_MIDDLE_CENTER, 150, true, false, true, false},
        {"first pot, portrait", GAME_TUTORIAL_FIRST_POT, tall, {"265,327,110,120"}, ARROW_DOWN, {"320,337"},
         "tutorial_txt_step0101", 2, ALIGN_MIDDLE_CENTER, 150, true, false, true, false},
        {"first pot, landscape over a bottom inset", GAME_TUTORIAL_FIRST_POT, screen(1100, 640, 30),
         {"320,260,110,120"}, ARROW_DOWN, {"375,270"}, "tutorial_txt_step0101", 2, ALIGN_MIDDLE_CENTER, 150,
         true, false, true, false},
        {"play, landscape", GAME_TUTORIAL_PLAY, wide, {"405,435,230,230", "345,134,180,80"}, ARROW_LEFT,
         {"515,94"}, "tutorial_txt_step0102", 1, ALIGN_TOP_CENTER, 0, false, false, true, true},
        {"play, portrait", GAME_TUTORIAL_PLAY, tall, {"292,735,230,230", "230,430,180,80"}, ARROW_LEFT,
         {"385,390"}, "tutorial_txt_step0102", 1, ALIGN_BOTTOM_CENTER, 80, false, false, true, true},
        {"second pot, landscape", GAME_TUTORIAL_SECOND_POT, wide, {"320,334,110,110"}, ARROW_LEFT, {},
         "tutorial_txt_step0301", 2, ALIGN_TOP_CENTER, 0, true, true, true, false},
        {"second pot, portrait", GAME_TUTORIAL_SECOND_POT, tall, {"265,431,110,110"}, ARROW_LEFT, {},
         "tutorial_txt_step0301", 2, ALIGN_MIDDLE_CENTER, 150, true, true, true, false},
        {"book button", GAME_TUTORIAL_BOOK_BUTTON, wide, {"990,95,100,90"}, ARROW_DOWN, {"1040,100"},
         "tutorial_txt_step0601", 2, ALIGN_MIDDLE_CENTER, 0, false, false, true, false},
        {"book button, portrait", GAME_TUTORIAL_BOOK_BUTTON, tall, {"530,95,100,90"}, ARROW_DOWN, {"580,100"},
         "tutorial_txt_step0601", 2, ALIGN_MIDDLE_CENTER, 0, false, false, true, false},
        {"book after the gift, landscape", GAME_TUTORIAL_BOOK_GIFT, wide, {"612,480,185,185"}, ARROW_NONE, {},
         "tutorial_txt_step0602", 2, ALIGN_BOTTOM_CENTER, 0, false, true, false, false},
        {"book after the gift, portrait", GAME_TUTORIAL_BOOK_GIFT, tall, {"94,702,185,185"}, ARROW_NONE, {},
         "tutorial_txt_step0602", 2, ALIGN_BOTTOM_CENTER, 0, false, true, false, false},
        {"book before stage 10", GAME_TUTORIAL_BOOK_EARLY, wide, {"612,480,185,185"}, ARROW_NONE, {},
         "tutorial_txt_step0603", 2, ALIGN_BOTTOM_CENTER, 0, false, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Script::Page page = Script::pageFor(c.id, c.screen);
        EXPECT_TRUE(page.known);
        EXPECT_EQ(holes(page), c.holes);
        EXPECT_EQ(page.arrow, c.arrow);
        EXPECT_EQ(points(page), c.points);
        EXPECT_EQ(page.textKey, c.key);
        EXPECT_EQ(page.boxStyle, c.box);
        EXPECT_EQ(page.align, c.align);
        EXPECT_EQ(page.offsetY, c.offset);
        EXPECT_EQ(page.avatar, c.avatar);
        EXPECT_EQ(page.tapIcon, c.tapIcon);
        EXPECT_EQ(page.holesTouchable, c.holesTouchable);
        EXPECT_EQ(page.messageFirst, c.messageFirst);
    }
}

TEST(GameTutorialScript, IdsOutsideOneToSixHaveNoPage) {
    // The ids sit just outside both ends of the range and far beyond it. An unknown id still
    // returns a page, one without holes, so callers can ask hasPage first.
    for (int id : {-1, 0, 7, 100}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(Script::hasPage(id));
        EXPECT_TRUE(Script::pageFor(id, screen(1100, 640)).holes.empty());
    }
    for (int id = 1; id <= 6; ++id) EXPECT_TRUE(Script::hasPage(id)) << id;
}

}  // namespace
