/*
 * Table-driven checks of InboxLayout's static arithmetic, run without a scene, so a changed
 * spacing fails here as a plain number.
 */
#include <gtest/gtest.h>

#include "map/InboxLayout.h"

namespace {

// Tops step down by 81 from the larger of listHeight - 5 and rows * 81. Row 2 of 3 is at 365 - 162
// = 203 in a list of 370, but at 243 - 162 = 81 in a list of 100.
TEST(InboxLayoutTest, RowsHangFromTheTopOfTheListOrOfTheirOwnHeight) {
    const struct {
        int listHeight;
        int rows;
        int j;
        int top;
    } cases[] = {
        {370, 3, 0, 365}, {370, 3, 2, 203}, {370, 2, 1, 284},
        {100, 3, 0, 243}, {100, 3, 2, 81},  {100, 2, 1, 81},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.listHeight << " " << c.rows << " " << c.j);
        EXPECT_EQ(InboxLayout::rowTop(c.listHeight, c.rows, c.j), c.top);
    }
}

// Landscape takes 270 off the height. Portrait takes 300 and then bottom, as in 1100 - 300 - 40 =
// 760. The send list is 50 shorter in each case.
TEST(InboxLayoutTest, ListHeightsFollowTheOrientation) {
    const struct {
        int height;
        int bottom;
        bool landscape;
        int inbox;
        int send;
    } cases[] = {
        {640, 0, true, 370, 320},
        {1100, 0, false, 800, 750},
        {1100, 40, false, 760, 710},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.height << " " << c.bottom);
        EXPECT_EQ(InboxLayout::inboxListHeight(c.height, c.bottom, c.landscape), c.inbox);
        EXPECT_EQ(InboxLayout::sendListHeight(c.height, c.bottom, c.landscape), c.send);
    }
}

TEST(InboxLayoutTest, CellsFillLinesOfThree) {
    const struct {
        int listHeight;
        int cells;
        int i;
        int x;
        int top;
    } cases[] = {
        {320, 4, 0, 0, 300}, {320, 4, 2, 316, 300}, {320, 4, 3, 0, 160},
        {100, 7, 6, 0, 130}, {100, 7, 4, 158, 270}, {320, 1, 0, 0, 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cells << " " << c.i);
        EXPECT_EQ(InboxLayout::cellX(c.i), c.x);
        EXPECT_EQ(InboxLayout::cellTop(c.listHeight, c.cells, c.i), c.top);
    }
}

}  // namespace
