/*
 * Checks how one cell reacts to a paint mode, as a decision separate from drawing. Cell facts, a
 * mode and a forced flag go into the decision, and a change comes out that says whether it
 * applies, what to display, the next status, and whether the cell is finished or the change
 * announced. The caller must copy the status and finish flag back before the next decision, as the
 * two-fill test does. A table covers the single steps.
 */
#include <gtest/gtest.h>

#include "stage/CellRules.h"
#include "stage/CellStatus.h"
#include "stage/PaintMode.h"

namespace {

using Display = CellRules::Display;

struct TransitionCase {
    const char* name;
    int status;
    bool filledAnswer;
    // Kept apart from status because CELL_BLANK can be a player's mark, which a fill removes, or a
    // settled cell, which ignores further input.
    bool finished;
    int mode;
    bool forced;
    bool applies;
    // Display and status can differ: a wrong fill shows DISPLAY_WRONG but leaves the cell
    // CELL_BLANK.
    int display;
    int statusAfter;
    bool finishes;
    bool announces;
};

// Forced rows skip the unmarking step and the wrong guess: a marked filled cell is painted at
// once, and an empty answer becomes a finished blank. Among the changes that apply, only
// PAINT_UNMARK is not announced.
const TransitionCase kTransitions[] = {
    // name, status, filled, finished, mode, forced -> applies, display, status, finishes, announces
    {"fill paints a filled cell", CELL_EMPTY, true, false, PAINT_FILL, false, true,
     CellRules::DISPLAY_PAINTED, CELL_PAINTED, true, true},
    {"fill on an empty answer is wrong", CELL_EMPTY, false, false, PAINT_FILL, false, true,
     CellRules::DISPLAY_WRONG, CELL_BLANK, true, true},
    {"fill on a mark over a filled cell only unmarks", CELL_BLANK, true, false, PAINT_FILL, false, true,
     CellRules::DISPLAY_NONE, CELL_EMPTY, false, true},
    {"fill on a mark over an empty cell only unmarks, without cost", CELL_BLANK, false, false, PAINT_FILL,
     false, true, CellRules::DISPLAY_NONE, CELL_EMPTY, false, true},
    {"mark blanks an empty cell", CELL_EMPTY, true, false, PAINT_MARK, false, true, CellRules::DISPLAY_BLANK,
     CELL_BLANK, false, true},
    {"mark on a mark does nothing", CELL_BLANK, false, false, PAINT_MARK, false, false,
     CellRules::DISPLAY_NONE, CELL_EMPTY, false, false},
    {"unmark empties quietly", CELL_BLANK, true, false, PAINT_UNMARK, false, true, CellRules::DISPLAY_NONE,
     CELL_EMPTY, false, false},
    {"item paints a filled cell", CELL_EMPTY, true, false, PAINT_FILL, true, true, CellRules::DISPLAY_PAINTED,
     CELL_PAINTED, true, true},
    {"item paints a marked filled cell at once", CELL_BLANK, true, false, PAINT_FILL, true, true,
     CellRules::DISPLAY_PAINTED, CELL_PAINTED, true, true},
    {"item blanks an empty cell, no cost", CELL_EMPTY, false, false, PAINT_FILL, true, true,
     CellRules::DISPLAY_BLANK, CELL_BLANK, true, true},
    {"a finished cell ignores a fill", CELL_BLANK, false, true, PAINT_FILL, false, false,
     CellRules::DISPLAY_NONE, CELL_EMPTY, false, false},
    {"a finished cell ignores an item", CELL_PAINTED, true, true, PAINT_FILL, true, false,
     CellRules::DISPLAY_NONE, CELL_EMPTY, false, false},
    {"a finished cell ignores an unmark", CELL_BLANK, false, true, PAINT_UNMARK, false, false,
     CellRules::DISPLAY_NONE, CELL_EMPTY, false, false},
    {"an unknown mode does nothing", CELL_EMPTY, true, false, 7, false, false, CellRules::DISPLAY_NONE,
     CELL_EMPTY, false, false},
};

TEST(CellRules, DecidesEveryTransition) {
    for (const TransitionCase& c : kTransitions) {
        SCOPED_TRACE(c.name);
        const CellRules::Change change =
            CellRules::decide({c.status, c.filledAnswer, c.finished}, c.mode, c.forced);
        EXPECT_EQ(change.applies, c.applies);
        // When nothing applies, the other fields of the change are left unchecked, so the values
        // in those rows carry no promise.
        if (!c.applies) continue;
        EXPECT_EQ(change.display, c.display);
        EXPECT_EQ(change.status, c.statusAfter);
        EXPECT_EQ(change.finishes, c.finishes);
        EXPECT_EQ(change.announces, c.announces);
    }
}

// The first fill takes CELL_BLANK to CELL_EMPTY without finishing, so the second can paint.
// Finishing on the first would make the second do nothing.
TEST(CellRules, MarkedCellNeedsTwoFills) {
    CellRules::Facts cell{CELL_BLANK, true, false};
    CellRules::Change first = CellRules::decide(cell, PAINT_FILL, false);
    cell.status = first.status;
    cell.finished = first.finishes;
    EXPECT_EQ(cell.status, CELL_EMPTY);
    CellRules::Change second = CellRules::decide(cell, PAINT_FILL, false);
    EXPECT_EQ(second.display, CellRules::DISPLAY_PAINTED);
    EXPECT_TRUE(second.finishes);
}

// Marked and untouched cells both become "B", so a step result cannot tell them apart.
TEST(CellRules, StepResultCharacters) {
    EXPECT_EQ(CellRules::squareType(CELL_PAINTED), "1");
    EXPECT_EQ(CellRules::squareType(CELL_BLANK), "B");
    EXPECT_EQ(CellRules::squareType(CELL_EMPTY), "B");
    EXPECT_TRUE(CellRules::isFilledAnswer("1"));
    EXPECT_FALSE(CellRules::isFilledAnswer("0"));
}

}  // namespace
