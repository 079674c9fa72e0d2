/*
 * Checks the page table of the stage tutorial as plain data, without a board or overlay. A stage,
 * step and page number go in together with a described screen, and the page that comes back is
 * compared: its holes, text, arrow, hints and the way it is left. Rectangles and points become
 * strings first, so a failing case prints readable numbers. The last two tests cover what follows
 * a board change: whether the listed cells are finished, and whether that moves the page on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stage/StageTutorialScript.h"

namespace {

using Script = StageTutorialScript;

// Coordinates are cut toward zero, so a difference below one unit can go unnoticed. In the board
// pages y acts as the top edge: row 0 at 384 and row 1 at 304 lie one cell of 80 apart, going
// down.
std::string text(const loom::Rect& r) {
    return std::to_string(static_cast<int>(r.origin.x)) + "," + std::to_string(static_cast<int>(r.origin.y)) +
           "," + std::to_string(static_cast<int>(r.size.width)) + "," +
           std::to_string(static_cast<int>(r.size.height));
}
std::string text(const loom::Vec2& p) {
    return std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
}
std::vector<std::string> holes(const Script::Page& page) {
    std::vector<std::string> out;
    for (const loom::Rect& hole : page.holes) out.push_back(text(hole));
    return out;
}
std::vector<std::string> points(const Script::Page& page) {
    std::vector<std::string> out;
    for (const loom::Vec2& point : page.points) out.push_back(text(point));
    return out;
}

// A square screen counts as portrait, because landscape needs a height strictly below the width.
TutorialScreen screen(int width, int height, bool banner = false, int top = 0, int bottom = 0, int side = 0) {
    TutorialScreen s;
    s.width = width;
    s.height = height;
    s.landscape = height < width;
    s.bottomBanner = banner;
    s.topInset = top;
    s.bottomInset = bottom;
    s.sideInset = side;
    return s;
}

const TutorialScreen kWide = screen(1100, 640);
const TutorialScreen kTall = screen(640, 1100, true);
const TutorialScreen kTallNoBanner = screen(640, 1100, false);

// The landscape centres here sit at half the height, 320 of 640 and 450 of 900; the portrait ones
// at half the width, 320 of 640 and 375 of 750. On the 1100 high portrait screen the banner lifts
// the centre by 110, from 540 to 650.
TEST(StageTutorialScript, BoardCentreFollowsTheScreen) {
    const struct {
        const char* name;
        TutorialScreen screen;
        const char* centre;
        int boxStyle;
    } cases[] = {
        {"landscape 1100 x 640", kWide, "730,320", 3},
        {"landscape 1600 x 900", screen(1600, 900), "1061,450", 3},
        {"portrait with the banner room", kTall, "320,650", 2},
        {"portrait without it", kTallNoBanner, "320,540", 2},
        {"portrait 750 x 1334, banner", screen(750, 1334, true), "375,788", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(text(Script::boardCentre(c.screen)), c.centre);
        EXPECT_EQ(Script::boxStyle(c.screen), c.boxStyle);
    }
}

// The sizes follow from a strip of 150 before cells of 80: three cells give 150 + 3 x 80 = 390,
// five give 550. A first hole of 230 is the strip and one cell, 516 to 746, and the second starts
// at 826, so the middle cell stays covered and the list is {3, 5} without 4. Indices run row by
// row, which makes {2, 5, 8} the last column.
TEST(StageTutorialScript, BoardPagesOnALandscapeScreen) {
    const struct {
        int stage, step, page;
        std::vector<std::string> holes;
        const char* key;
        Script::MoveOn moveOn;
        std::vector<int> cells;
        bool blocked;
        Script::Hint hint;
        int line;
    } cases[] = {
        {1, 1, 1, {"516,384,390,80"}, "tutorial_txt_step0201", Script::MOVE_ON_CELLS, {0, 1, 2}, false,
         Script::HINT_ROW, 0},
        {1, 1, 2, {"826,534,80,390"}, "tutorial_txt_step0202", Script::MOVE_ON_CELLS, {2, 5, 8}, false,
         Script::HINT_COLUMN, 2},
        {1, 1, 3, {"516,534,390,390"}, "tutorial_txt_step0203", Script::MOVE_ON_TOUCH, {0, 8}, true,
         Script::HINT_FLAG_ONLY, 0},
        {1, 2, 1, {"516,304,230,80", "826,304,80,80"}, "tutorial_txt_step0204", Script::MOVE_ON_CELLS, {3, 5},
         false, Script::HINT_ROW, 1},
        {1, 2, 2, {"516,534,390,390"}, "tutorial_txt_step0205", Script::MOVE_ON_TOUCH, {}, false,
         Script::HINT_NONE, 0},
        {1, 3, 1, {"516,304,230,80", "826,304,80,80"}, "tutorial_txt_step0206", Script::MOVE_ON_CELLS, {3, 5},
         false, Script::HINT_ROW, 1},
        {1, 4, 1, {"420,643,120,120"}, "tutorial_txt_step0207", Script::MOVE_ON_TOUCH, {}, false,
         Script::HINT_NONE, 0},
        {10, 1, 2, {"436,614,550,550"}, "tutorial_txt_step0501", Script::MOVE_ON_TOUCH, {}, false,
         Script::HINT_NONE, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.stage) + "/" + std::to_string(c.step) + "/" + std::to_string(c.page));
        const Script::Page page = Script::pageFor(c.stage, c.step, c.page, kWide);
        EXPECT_TRUE(page.known);
        EXPECT_TRUE(page.drawn);
        EXPECT_EQ(holes(page), c.holes);
        EXPECT_EQ(page.arrow, ARROW_NONE);
        EXPECT_TRUE(page.points.empty());
        EXPECT_EQ(page.textKey, c.key);
        EXPECT_EQ(page.boxStyle, 3);
        EXPECT_EQ(page.align, ALIGN_BOTTOM_CENTER);
        EXPECT_EQ(page.offsetY, 100);
        EXPECT_EQ(page.moveOn, c.moveOn);
        EXPECT_EQ(page.tapIcon, c.moveOn == Script::MOVE_ON_TOUCH) << "a page left by any touch shows the tap";
        EXPECT_FALSE(page.messageFirst);
        EXPECT_EQ(page.cells, c.cells);
        // Page 1/1/3 lists cells although a touch ends it; the block keeps those cells from moving
        // it on.
        EXPECT_EQ(page.cellCheckBlocked, c.blocked);
        EXPECT_EQ(page.hint, c.hint);
        EXPECT_EQ(page.hintLine, c.line);
    }
}

// The top of the marbles hole is 10 below the screen's top in landscape, 630 of 640 and 890 of
// 900, but right at the inset in portrait, 1136 - 40 = 1096. The arrow's point keeps its distance
// from the toggle hole: 125 + 47 = 172 and 420 + 10 = 430, likewise 273 + 47 = 320.
TEST(StageTutorialScript, HudPagesOfTheSecondStage) {
    const struct {
        const char* name;
        TutorialScreen screen;
        int step;
        std::vector<std::string> holes;
        std::vector<std::string> points;
        Script::MoveOn moveOn;
    } cases[] = {
        {"marbles, landscape", kWide, 1, {"5,630,330,200"}, {}, Script::MOVE_ON_TOUCH},
        {"marbles, wide landscape", screen(1600, 900), 1, {"168,890,330,200"}, {}, Script::MOVE_ON_TOUCH},
        {"marbles, portrait under the top inset", screen(640, 1136, true, 40), 1, {"5,1096,630,110"}, {},
         Script::MOVE_ON_TOUCH},
        {"toggle, landscape", kWide, 2, {"125,420,95,95"}, {"172,430"}, Script::MOVE_ON_MODE_CHANGE},
        {"toggle, portrait with the banner room", kTall, 2, {"273,303,95,95"}, {"320,313"},
         Script::MOVE_ON_MODE_CHANGE},
        {"toggle, portrait without it", kTallNoBanner, 2, {"273,203,95,95"}, {"320,213"},
         Script::MOVE_ON_MODE_CHANGE},
        {"toggle, tall portrait", screen(640, 1300, true), 2, {"273,353,95,95"}, {"320,363"},
         Script::MOVE_ON_MODE_CHANGE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Script::Page page = Script::pageFor(2, c.step, 1, c.screen);
        EXPECT_TRUE(page.drawn);
        EXPECT_EQ(holes(page), c.holes);
        EXPECT_EQ(points(page), c.points);
        EXPECT_EQ(page.arrow, c.step == 2 ? ARROW_DOWN : ARROW_NONE);
        EXPECT_EQ(page.textKey, c.step == 1 ? "tutorial_txt_step0401" : "tutorial_txt_step0403");
        EXPECT_EQ(page.align, ALIGN_MIDDLE_CENTER);
        EXPECT_EQ(page.offsetY, 0);
        EXPECT_EQ(page.moveOn, c.moveOn);
        EXPECT_EQ(page.tapIcon, c.step == 1);
        EXPECT_EQ(page.messageFirst, c.step == 2) << "the toggle page builds its message first";
        EXPECT_TRUE(page.cells.empty());
    }
}

// The hole follows the board centre exactly: 714 - 650 and 604 - 540 are both 64, the same as 384
// - 320 in landscape. Moving the centre moves these numbers too.
TEST(StageTutorialScript, PortraitBoardPagesMoveWithTheBanner) {
    const struct {
        TutorialScreen screen;
        const char* firstHole;
    } cases[] = {
        {kTall, "106,714,390,80"},
        {kTallNoBanner, "106,604,390,80"},
    };
    for (const auto& c : cases) {
        const Script::Page page = Script::pageFor(1, 1, 1, c.screen);
        EXPECT_EQ(holes(page), std::vector<std::string>{c.firstHole});
        EXPECT_EQ(page.boxStyle, 2);
    }
}

// Known and drawn are separate answers. This page exists and waits for the piece with nothing to
// show, so an undrawn page must not be taken for a missing one.
TEST(StageTutorialScript, TheHiddenPiecePageIsInvisible) {
    const Script::Page page = Script::pageFor(10, 1, 1, kWide);
    EXPECT_TRUE(page.known);
    EXPECT_FALSE(page.drawn);
    EXPECT_TRUE(page.holes.empty());
    EXPECT_EQ(page.moveOn, Script::MOVE_ON_PIECE);
    EXPECT_TRUE(Script::waitsForPiece(10, 1, 1));
    EXPECT_FALSE(Script::waitsForPiece(10, 1, 2));
    EXPECT_FALSE(Script::waitsForPiece(10, 2, 1));
    EXPECT_FALSE(Script::waitsForPiece(1, 1, 1));
}

TEST(StageTutorialScript, OnlyTheTutorialsPagesExist) {
    const struct {
        int stage, step, page;
        bool known;
    } cases[] = {
        {1, 1, 1, true},  {1, 1, 3, true},   {1, 1, 4, false},  {1, 2, 2, true},  {1, 2, 3, false},
        {1, 3, 2, false}, {1, 4, 1, true},   {1, 5, 1, false},  {2, 1, 1, true},  {2, 1, 2, false},
        {2, 2, 1, true},  {2, 3, 1, false},  {3, 1, 1, false},  {10, 1, 1, true}, {10, 1, 2, true},
        {10, 1, 3, false}, {10, 2, 1, false}, {0, 0, 0, false}, {20, 1, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.stage) + "/" + std::to_string(c.step) + "/" + std::to_string(c.page));
        EXPECT_EQ(Script::hasPage(c.stage, c.step, c.page), c.known);
        // Asking for a page that does not exist is allowed and gives one that is not drawn.
        if (!c.known) {
            EXPECT_FALSE(Script::pageFor(c.stage, c.step, c.page, kWide).drawn);
        }
    }
}

// Only indices from 0 to cellCount - 1 are looked at. With {2, 5, 8} and 9 cells the unfinished 8
// makes the result false; with 8 cells it falls outside, and 2 and 5 are enough. A list with
// nothing left to check is finished.
TEST(StageTutorialScript, CellsFinishedSkipsCellsBeyondTheBoard) {
    const std::vector<int> finished = {0, 1, 2, 5};
    const auto isFinished = [&finished](int index) {
        for (int f : finished)
            if (f == index) return true;
        return false;
    };
    const struct {
        const char* name;
        std::vector<int> cells;
        int cellCount;
        bool done;
    } cases[] = {
        {"all finished", {0, 1, 2}, 9, true},
        {"one missing", {2, 5, 8}, 9, false},
        {"the missing one lies beyond the board", {2, 5, 8}, 8, true},
        {"all beyond the board", {9, 10}, 9, true},
        {"negative index skipped", {-1, 0}, 9, true},
        {"nothing listed", {}, 9, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Script::cellsFinished(c.cells, c.cellCount, isFinished), c.done);
    }
}

// A block wins over finished cells and over a found piece. Otherwise a page with cells waits for
// them and one without needs the piece. hasCells is passed apart from cellsDone because an empty
// list already counts as finished; without it the last row would move on with nothing done.
TEST(StageTutorialScript, WhatABoardChangeMovesOn) {
    const struct {
        const char* name;
        bool blocked, hasCells, cellsDone, piece;
        bool movesOn;
    } cases[] = {
        {"cells finished", false, true, true, false, true},
        {"cells not finished", false, true, false, false, false},
        {"blocked page, cells finished", true, true, true, false, false},
        {"blocked page, piece found", true, false, true, true, false},
        {"piece found", false, false, true, true, true},
        {"no cells, no piece", false, false, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Script::movesOnByBoard(c.blocked, c.hasCells, c.cellsDone, c.piece), c.movesOn);
    }
}

}  // namespace
