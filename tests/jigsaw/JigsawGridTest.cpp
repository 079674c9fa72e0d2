/*
 * Checks the geometry of the jigsaw: board size, grid cuts, home positions, and the snap and touch
 * tests for a piece. JigsawGrid measures on a 640 board with y growing downwards; homeOnBoard
 * scales that to the real board and makes y negative. Snap and touch distances are then compared
 * in board coordinates.
 */
#include <gtest/gtest.h>

#include "jigsaw/JigsawGrid.h"

namespace {

// The board is half the longer side, capped at 640: 1136 gives 568 and 1920 stays at 640.
// Orientation does not matter, and a zero size gives zero.
TEST(JigsawGridTest, BoardIsFullSizeOnlyWhenTheLongSideReaches1280) {
    struct Case {
        int width, height, board;
    };
    const Case cases[] = {
        {1920, 1080, 640}, {720, 1200, 600}, {1280, 720, 640}, {1136, 640, 568},
        {640, 1280, 640},  {640, 1136, 568}, {800, 800, 400},  {0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_EQ(JigsawGrid::boardSizeFor(c.width, c.height), c.board);
    }
}

// The rest follows from the cell, 640 / side. Eight a side gives 80, a snap of 80 / 5 = 16, a
// reach of 40 and a scale of 80 / 128 = 0.625. The division rounds down, as in 128 / 5 = 25. Steps
// 0 and 7 fall back to 25 pieces.
TEST(JigsawGridTest, EachSizeStepCutsItsOwnGrid) {
    struct Case {
        int step, pieces, side, cell, snap, reach;
        float scale;
    };
    const Case cases[] = {
        {1, 25, 5, 128, 25, 64, 1.0f}, {2, 64, 8, 80, 16, 40, 0.625f}, {3, 100, 10, 64, 12, 32, 0.5f},
        {0, 25, 5, 128, 25, 64, 1.0f}, {7, 25, 5, 128, 25, 64, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        const int count = JigsawGrid::pieceCountForStep(c.step);
        EXPECT_EQ(count, c.pieces);
        const JigsawGrid grid(count);
        EXPECT_EQ(grid.getGridSize(), c.side);
        EXPECT_EQ(grid.getCellSize(), c.cell);
        EXPECT_EQ(grid.getSnapThreshold(), c.snap);
        EXPECT_EQ(grid.getTouchReach(), c.reach);
        EXPECT_FLOAT_EQ(grid.getPieceScale(), c.scale);
    }
}

// Indexes run row by row. Index 10 of 100 is column 0, row 1, so its centre is (32, 96) at 640; on
// a 320 board that halves and flips to (16, -48).
TEST(JigsawGridTest, HomesAreCellCentresFromTheBoardsTopLeftCorner) {
    struct Case {
        int pieces, index, board;
        float x640, y640, x, y;
    };
    const Case cases[] = {
        {25, 0, 640, 64, 64, 64, -64},     {25, 24, 640, 576, 576, 576, -576},
        {25, 7, 640, 320, 192, 320, -192}, {25, 0, 600, 64, 64, 60, -60},
        {64, 9, 640, 120, 120, 120, -120}, {100, 99, 640, 608, 608, 608, -608},
        {100, 10, 320, 32, 96, 16, -48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pieces) + " #" + std::to_string(c.index));
        const JigsawGrid grid(c.pieces);
        EXPECT_FLOAT_EQ(grid.home640(c.index).x, c.x640);
        EXPECT_FLOAT_EQ(grid.home640(c.index).y, c.y640);
        EXPECT_FLOAT_EQ(grid.homeOnBoard(c.index, c.board).x, c.x);
        EXPECT_FLOAT_EQ(grid.homeOnBoard(c.index, c.board).y, c.y);
    }
}

// Each axis must be strictly below the threshold by itself: (24, 24) snaps although its diagonal
// is about 34, while 25 on one axis fails. The threshold does not shrink with the board, so 24
// still snaps at 400.
TEST(JigsawGridTest, ADropSnapsOnlyInsideTheUnscaledThreshold) {
    struct Case {
        int pieces, board;
        float offX, offY;
        bool snaps;
    };
    const Case cases[] = {
        {25, 640, 24, 24, true},    {25, 640, 25, 25, false}, {25, 640, 24, 25, false},
        {25, 640, -24.9f, 0, true}, {25, 640, 0, -25, false}, {64, 640, 15, 15, true},
        {64, 640, 16, 16, false},   {64, 640, -15, 15, true}, {100, 640, 11, 11, true},
        {100, 640, 12, 0, false},   {25, 400, 24, 24, true},  {25, 400, 25, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pieces) + " off " + std::to_string(c.offX) + "," +
                     std::to_string(c.offY));
        const JigsawGrid grid(c.pieces);
        // An index inside the grid, away from the board's edge for all three piece counts.
        const int index = 6;
        const loom::Vec2 home = grid.homeOnBoard(index, c.board);
        EXPECT_EQ(grid.isWithinSnap(home + loom::Vec2(c.offX, c.offY), index, c.board), c.snaps);
    }
}

// Unlike the snap test, the limit itself counts. With 25 pieces the reach is 64, so a corner touch
// at (64, 64) hits and 64.5 on one axis misses.
TEST(JigsawGridTest, TheTouchBoxIncludesItsEdges) {
    struct Case {
        float dx, dy;
        bool hit;
    };
    const Case cases[] = {{0, 0, true},      {64, 64, true},     {-64, 64, true},
                          {64.5f, 0, false}, {0, -64.5f, false}, {100, 0, false}};
    const JigsawGrid grid(25);
    const loom::Vec2 piece(200, -300);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
        EXPECT_EQ(grid.isWithinTouch(piece + loom::Vec2(c.dx, c.dy), piece), c.hit);
    }
}

}  // namespace
