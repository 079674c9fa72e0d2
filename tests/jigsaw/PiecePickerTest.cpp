/*
 * Checks which jigsaw piece a touch takes, given each piece's position, drawing order and placed
 * flag. The pick answers an index, -1 for none, and the greatest drawing order among the pieces.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "jigsaw/PiecePicker.h"

namespace {

using Spot = PiecePicker::Spot;

TEST(PiecePickerTest, TheFrontmostUnplacedPieceUnderTheFingerIsTaken) {
    struct Case {
        const char* name;
        std::vector<Spot> spots;
        loom::Vec2 touch;
        int index;
        int topOrder;
    };
    // A 25-piece grid has 128-unit cells, so a piece reaches 64 points each way with the edge
    // included. topOrder also counts placed pieces and those away from the finger: orders 0 and 9
    // give 9 although the piece at 9 is placed, and -4 and -2 give -2.
    const Case cases[] = {
        {"nothing under the finger", {{{0, 0}, 0, false}, {{300, 0}, 0, false}}, {150, 0}, -1, 0},
        {"one piece", {{{0, 0}, 0, false}, {{300, 0}, 0, false}}, {310, 10}, 1, 0},
        {"equal orders: the later in the tray",
         {{{0, 0}, 0, false}, {{20, 0}, 0, false}, {{500, 0}, 0, false}},
         {10, 0},
         1,
         0},
        {"the greater order wins", {{{0, 0}, 5, false}, {{20, 0}, 2, false}}, {10, 0}, 0, 5},
        {"placed pieces are not taken", {{{0, 0}, 0, false}, {{20, 0}, 9, true}}, {10, 0}, 0, 9},
        {"only placed pieces there", {{{0, 0}, 3, true}}, {0, 0}, -1, 3},
        {"the box edge counts", {{{0, 0}, 0, false}}, {64, -64}, 0, 0},
        {"just past the edge", {{{0, 0}, 0, false}}, {64.5f, 0}, -1, 0},
        {"negative orders", {{{0, 0}, -4, false}, {{500, 0}, -2, false}}, {0, 0}, 0, -2},
    };
    const JigsawGrid grid(25);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PiecePicker::Pick pick = PiecePicker::pick(c.spots, c.touch, grid);
        EXPECT_EQ(pick.index, c.index);
        EXPECT_EQ(pick.topOrder, c.topOrder);
    }
}

TEST(PiecePickerTest, TheBoxIsTheUnscaledHalfCell) {
    const JigsawGrid grid(64);  // 80-unit cells: reach 40 board points on any board
    const std::vector<Spot> spots = {{{100, -100}, 0, false}};
    EXPECT_EQ(PiecePicker::pick(spots, {140, -140}, grid).index, 0);
    EXPECT_EQ(PiecePicker::pick(spots, {141, -100}, grid).index, -1);
}

}  // namespace
