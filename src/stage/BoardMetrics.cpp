/*
 * Turns a board's size and its column and row counts into sizes and positions, keeping no state
 * between calls. The cell size has to be worked out first, since cell centres, hit tests and label
 * boxes take it as input. Inside the root, x grows to the right and y falls below zero going down,
 * so rows are negated on the way in and out. Whole-number division drops fractions, so the cells
 * together can come out smaller than the size passed in.
 */
#include "stage/BoardMetrics.h"

#include <algorithm>

namespace {

constexpr int kLargestLabel = 30;
constexpr int kThickEvery = 5;

}  // namespace

int BoardMetrics::cellSize(int boardSize, int side) {
    if (side < 1 || boardSize < 1) return 0;
    // A size of 457 with 15 cells gives 30, so the cells cover 450 points; with 5 cells it gives
    // 91, cut to 80.
    return std::min(boardSize / side, kLargestCell);
}

int BoardMetrics::cellInfoSize(int mostRowRuns, int mostColumnRuns) {
    // The more crowded direction decides: 4 row runs and 6 column runs give min(30, 20) = 20.
    // Raising a count of 0 to 1 avoids dividing by zero.
    return std::min(kClueBand / std::max(mostRowRuns, 1), kClueBand / std::max(mostColumnRuns, 1));
}

loom::Vec2 BoardMetrics::rootPosition(int boardWidth, int boardHeight, int contentHeight) {
    // Half of the unused space goes on each side: a board 450 wide gives 7 / 2 = 3, so x is 143.
    const int x = (kBoardSize - boardWidth) / 2 + 140;
    const int y = contentHeight - 140 - (kBoardSize - boardHeight) / 2;
    return {static_cast<float>(x), static_cast<float>(y)};
}

loom::Vec2 BoardMetrics::previewPosition(int boardWidth, int boardHeight, int step) {
    int x = (boardWidth - kBoardSize) / 2 - 120;
    int y = (kBoardSize - boardHeight) / 2 + 132;
    // The four steps form a two-by-two block, with 2 and 4 on the right and 3 and 4 below. The
    // shift of 43 is one point more than the preview's side, which leaves a gap.
    if (step == 2 || step == 4) x += 43;
    if (step == 3 || step == 4) y -= 43;
    return {static_cast<float>(x), static_cast<float>(y)};
}

loom::Vec2 BoardMetrics::cellCentre(int column, int row, int cell) {
    // With 30-point cells, column 2 in row 0 is centred at (74.5, -15.5).
    return {cell / 2 + column * cell - 0.5f, -cell / 2 - row * cell - 0.5f};
}

GridCell BoardMetrics::cellAt(const loom::Vec2& point, int cell, int columns, int rows) {
    if (cell < 1 || columns < 1 || rows < 1) return {};
    // The clamp matters on the far edge, which isOnCells still accepts: x = 450 with 30-point
    // cells gives 15, brought back to column 14 of 15.
    const int column = std::clamp(static_cast<int>(point.x / cell), 0, columns - 1);
    const int row = std::clamp(static_cast<int>(-point.y / cell), 0, rows - 1);
    return {column, row};
}

bool BoardMetrics::isOnCells(const loom::Vec2& point, int boardWidth, int boardHeight) {
    return point.x >= 0 && point.x <= boardWidth && point.y <= 0 && point.y >= -boardHeight;
}

bool BoardMetrics::isOnBoardArea(const loom::Vec2& point, int boardWidth, int boardHeight) {
    return point.x >= -165 && point.x <= boardWidth && point.y >= -boardHeight && point.y <= 145;
}

std::vector<int> BoardMetrics::thinLineBoundaries(int side) {
    std::vector<int> boundaries;
    // For 10 cells this gives 1 to 4 and 6 to 9; the edge at 10 is left out here and in the thick
    // list.
    for (int at = 1; at < side; ++at)
        if (at % kThickEvery != 0) boundaries.push_back(at);
    return boundaries;
}

std::vector<int> BoardMetrics::thickLineBoundaries(int side) {
    std::vector<int> boundaries;
    for (int at = kThickEvery; at < side; at += kThickEvery) boundaries.push_back(at);
    return boundaries;
}

BoardMetrics::LabelBox BoardMetrics::labelBox(int cellInfoSize, int cell) {
    const float side = static_cast<float>(std::min(cellInfoSize, kLargestLabel));
    LabelBox box;
    // The box never outgrows the cell, but the font size ignores that limit. A number size of 24
    // in a 30-point cell gives 27 by 30 and font size 31.
    box.width = std::min(side + 3, static_cast<float>(cell));
    box.height = std::min(side * 1.2f + 3, static_cast<float>(cell));
    box.fontSize = static_cast<int>(side * 1.3f);
    return box;
}

float BoardMetrics::previewCell(int columns, int rows) {
    if (columns < 1 || rows < 1) return 0;
    return std::min(static_cast<float>(kPreviewSize) / columns, static_cast<float>(kPreviewSize) / rows);
}

loom::Vec2 BoardMetrics::previewSquare(int column, int row, int columns, int rows) {
    const float m = previewCell(columns, rows);
    const int largest = std::max(columns, rows);
    // The shorter dimension is padded, so the picture sits against the right or bottom edge. With
    // 10 columns and 15 rows a square is 2.8 points and the first column starts 5 * 2.8 = 14
    // points in.
    return {m * (largest - columns) + m / 2 + m * column, -m * row - m / 2 - m * (largest - rows)};
}
