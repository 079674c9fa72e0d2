/*
 * Checks the arithmetic behind the scrolling list with plain numbers, without a scene or rows. A
 * ListWindow turns a scroll offset into a range of rows that gaps can extend, while the static
 * lineCount and centrePercent work out the number of lines and the target of a centring scroll.
 */
#include <gtest/gtest.h>

#include "foundation/ListWindow.h"

namespace {

TEST(ListWindowTest, WindowReachesOneRowBeforeAndALineAndARowBeyondTheView) {
    struct Case {
        const char* name;
        int scrolled, viewLength, itemSize, perLine;
        int first, last;
    } cases[] = {
        {"plain list at its start", 0, 300, 68, 1, 0, 6},
        {"plain list half way", 530, 300, 68, 1, 7, 14},
        {"plain list at its end", 1060, 300, 68, 1, 15, 22},
        {"grid of three at its start", 0, 350, 140, 3, 0, 10},
        {"grid of three one line down", 140, 350, 140, 3, 3, 13},
        {"pulled past the start", -40, 300, 68, 1, 0, 5},
        {"no rows per line counts as one", 0, 300, 68, 0, 0, 6},
    };
    for (const Case& c : cases) {
        ListWindow window(c.scrolled, c.viewLength, c.itemSize, c.perLine);
        EXPECT_EQ(window.first(), c.first) << c.name;
        EXPECT_EQ(window.last(), c.last) << c.name;
    }
}

// The window ends at 6, so two gaps move it to 8. Row -1 lies before the window and is still
// admitted, as admits does not refuse it for being too early.
TEST(ListWindowTest, MissingRowsPushTheEndOfTheWindow) {
    ListWindow window(0, 300, 68, 1);
    EXPECT_FALSE(window.admits(7));
    window.skipMissingRow();
    window.skipMissingRow();
    EXPECT_TRUE(window.admits(8));
    EXPECT_FALSE(window.admits(9));
    EXPECT_TRUE(window.admits(-1));
}

// An item size of 0 must not be divided by.
TEST(ListWindowTest, LinesWithoutLengthPutEveryRowInTheWindow) {
    ListWindow window(500, 300, 0, 1);
    EXPECT_TRUE(window.admits(0));
    EXPECT_TRUE(window.admits(100000));
}

// A started line counts in full, so 10 rows at 3 need 4 lines. A perLine of 0 or -2 counts as 1.
TEST(ListWindowTest, LineCountRoundsGridsUp) {
    struct Case {
        int count, perLine, lines;
    } cases[] = {{10, 3, 4}, {9, 3, 3},   {8, 2, 4},   {1, 3, 1},
                 {0, 3, 0},  {20, 1, 20}, {20, 0, 20}, {7, -2, 7}};
    for (const Case& c : cases)
        EXPECT_EQ(ListWindow::lineCount(c.count, c.perLine), c.lines) << c.count << " at " << c.perLine;
}

TEST(ListWindowTest, CentringIsClampedAndSkippedWhenNothingCanMove) {
    struct Case {
        const char* name;
        int index, itemSize, perLine, itemCount, viewLength;
        float innerLength;
        bool moves;
        float percent;
    } cases[] = {
        {"first row stays at the start", 0, 68, 1, 20, 300, 1360, true, 0},
        {"middle row", 10, 68, 1, 20, 300, 1360, true, 56400.0f / 1060},
        {"last row stops at the end", 19, 68, 1, 20, 300, 1360, true, 100},
        {"everything fits", 3, 68, 1, 4, 300, 300, false, 0},
        {"exactly fits", 3, 75, 1, 4, 300, 300, false, 0},
        {"rows overflow but the lines fit", 3, 49, 4, 8, 148, 148, false, 0},
        {"content shorter than the view", 2, 100, 1, 5, 300, 250, false, 0},
        {"grid line by half sizes", 6, 49, 2, 8, 148, 196, true, 100},
        {"grid line near the start", 2, 49, 2, 8, 148, 196, true, 0},
    };
    for (const Case& c : cases) {
        float percent = -1;
        const bool moves = ListWindow::centrePercent(c.index, c.itemSize, c.perLine, c.itemCount,
                                                     c.viewLength, c.innerLength, &percent);
        EXPECT_EQ(moves, c.moves) << c.name;
        // When nothing moves, the percentage has no meaning and is left unchecked.
        if (c.moves) {
            EXPECT_FLOAT_EQ(percent, c.percent) << c.name;
        }
    }
}

}  // namespace
