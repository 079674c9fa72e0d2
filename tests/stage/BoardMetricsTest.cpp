/*
 * Pins board geometry with literal numbers: sizes, grid lines, placements, hit tests and label
 * boxes. The calls take plain values, so no scene or board is needed and the tests can run in any
 * order. Tables hold the cases, SCOPED_TRACE names the failing row, and EXPECT lets later rows
 * still run. Cell coordinates start at the top left corner, with x growing rightwards and y going
 * negative downwards.
 */
#include <gtest/gtest.h>

#include "stage/BoardMetrics.h"

namespace {

// Sides 5 and 1 both give 80, so small boards stop at that size; zero and negative sides give 0.
TEST(BoardMetrics, CellSizeBySide) {
    const struct {
        int side;
        int cell;
    } cases[] = {{5, 80}, {10, 45}, {15, 30}, {20, 22}, {7, 65}, {1, 80}, {0, 0}, {-3, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side);
        EXPECT_EQ(BoardMetrics::cellSize(BoardMetrics::kBoardSize, c.side), c.cell);
    }
}

// The larger run count divides 120: 3 and 2 give 120 / 3 = 40. Two zeros count as one run and give
// 120.
TEST(BoardMetrics, ClueNumberSizeNeverDividesByZero) {
    const struct {
        int rowRuns;
        int columnRuns;
        int size;
    } cases[] = {{1, 1, 120}, {3, 2, 40}, {2, 5, 24}, {0, 0, 120}, {0, 4, 30}, {6, 0, 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rowRuns << " x " << c.columnRuns);
        EXPECT_EQ(BoardMetrics::cellInfoSize(c.rowRuns, c.columnRuns), c.size);
    }
}

// Inner boundaries are multiples of 5 strictly below the side. Side 10 lists only 5, because its
// edge at 10 is reported separately as the far edge.
TEST(BoardMetrics, ThickLinesEveryFiveCells) {
    const struct {
        int side;
        std::vector<int> inner;
        bool farEdge;
    } cases[] = {{7, {5}, false},         {10, {5}, true}, {15, {5, 10}, true},
                 {20, {5, 10, 15}, true}, {4, {}, false},  {5, {}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side);
        EXPECT_EQ(BoardMetrics::thickLineBoundaries(c.side), c.inner);
        EXPECT_EQ(BoardMetrics::hasFarEdgeLine(c.side), c.farEdge);
    }
    EXPECT_EQ(BoardMetrics::thinLineBoundaries(7), (std::vector<int>{1, 2, 3, 4, 6}));
    EXPECT_EQ(BoardMetrics::thinLineBoundaries(1), std::vector<int>{});
}

TEST(BoardMetrics, RootAndPreviewPlaces) {
    // 10 x 10 cells of 45: W = H = 450.
    EXPECT_EQ(BoardMetrics::rootPosition(450, 450, 1100), loom::Vec2(143, 957));
    // Steps run left to right, then down: an even step sits 43 to the right, and steps 3 and 4 sit
    // 43 lower.
    const struct {
        int step;
        loom::Vec2 at;
    } previews[] = {{1, {-123, 135}}, {2, {-80, 135}}, {3, {-123, 92}}, {4, {-80, 92}}};
    for (const auto& c : previews) {
        SCOPED_TRACE(c.step);
        EXPECT_EQ(BoardMetrics::previewPosition(450, 450, c.step), c.at);
    }
}

// A point on a shared border belongs to the next cell, so 45 gives index 1. At 450 the division
// gives 10, which is held to the last index, 9.
TEST(BoardMetrics, CellsUnderPoints) {
    const struct {
        loom::Vec2 point;
        GridCell cell;
    } cases[] = {{{0, 0}, {0, 0}},     {{44.9f, -44.9f}, {0, 0}}, {{45, -45}, {1, 1}},
                 {{449, -10}, {9, 0}}, {{450, -450}, {9, 9}},     {{200, -300}, {4, 6}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
        EXPECT_EQ(BoardMetrics::cellAt(c.point, 45, 10, 10), c.cell);
    }
    EXPECT_EQ(BoardMetrics::cellCentre(2, 3, 45), loom::Vec2(22 + 90 - 0.5f, -22 - 135 - 0.5f));
}

// The wider area reaches 165 left of the cells and 145 above them, both inclusive, but nothing
// past the right or bottom edge.
TEST(BoardMetrics, TouchAreas) {
    const struct {
        loom::Vec2 point;
        bool onCells;
        bool onArea;
    } cases[] = {{{10, -10}, true, true},    {{-10, -10}, false, true}, {{10, 20}, false, true},
                 {{-165, 145}, false, true}, {{-166, 0}, false, false}, {{10, 146}, false, false},
                 {{451, -10}, false, false}, {{10, -451}, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
        EXPECT_EQ(BoardMetrics::isOnCells(c.point, 450, 450), c.onCells);
        EXPECT_EQ(BoardMetrics::isOnBoardArea(c.point, 450, 450), c.onArea);
    }
}

// The cell caps the box but not the font: with cell 22, a 33 x 39 box shrinks to 22 x 22 while the
// font stays 39.
TEST(BoardMetrics, LabelBoxes) {
    const struct {
        int infoSize;
        int cell;
        float width;
        float height;
        int font;
    } cases[] = {{40, 45, 33, 39, 39}, {40, 22, 22, 22, 39}, {20, 80, 23, 27, 26}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.infoSize);
        const auto box = BoardMetrics::labelBox(c.infoSize, c.cell);
        EXPECT_FLOAT_EQ(box.width, c.width);
        EXPECT_FLOAT_EQ(box.height, c.height);
        EXPECT_EQ(box.fontSize, c.font);
    }
}

TEST(BoardMetrics, PreviewSquares) {
    EXPECT_FLOAT_EQ(BoardMetrics::previewCell(10, 10), 4.2f);
    EXPECT_FLOAT_EQ(BoardMetrics::previewCell(0, 10), 0);
    const loom::Vec2 square = BoardMetrics::previewSquare(1, 2, 10, 10);
    EXPECT_FLOAT_EQ(square.x, 2.1f + 4.2f);
    EXPECT_FLOAT_EQ(square.y, -8.4f - 2.1f);
}

}  // namespace
