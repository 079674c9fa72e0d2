#pragma once

#include <vector>

#include "engine/core/Types.h"
#include "stage/GridCell.h"

// The board's measures in points: the cell and clue-number sizes, where the root, the preview, the
// cells and the separator lines go, and which cell a point falls on. Pure arithmetic on whole
// numbers (halves truncated) so that the board, its widgets, the item code and tests agree.
class BoardMetrics {
public:
    static constexpr int kBoardSize = 457;
    static constexpr int kLargestCell = 80;
    static constexpr int kClueBand = 120;
    static constexpr int kPreviewSize = 42;

    // min(boardSize / n, 80); 0 when n < 1 (no board can be built).
    static int cellSize(int boardSize, int side);
    // min(120 / R, 120 / C) for the most runs in any row (R) and any column (C); a count of 0
    // counts as 1, so an empty quadrant gets the largest numbers.
    static int cellInfoSize(int mostRowRuns, int mostColumnRuns);

    // Root of the board: the top-left corner of the cells in board coordinates.
    static loom::Vec2 rootPosition(int boardWidth, int boardHeight, int contentHeight);
    // Top-left corner of the step preview, in root coordinates, in the quadrant's own corner.
    static loom::Vec2 previewPosition(int boardWidth, int boardHeight, int step);
    // Centre of a cell in root coordinates (y downwards is negative).
    static loom::Vec2 cellCentre(int column, int row, int cell);
    // The cell under a point of the cell area (x >= 0, y <= 0), clamped to the board.
    static GridCell cellAt(const loom::Vec2& point, int cell, int columns, int rows);
    static bool isOnCells(const loom::Vec2& point, int boardWidth, int boardHeight);
    // The cells and both clue bands, where a touch may begin.
    static bool isOnBoardArea(const loom::Vec2& point, int boardWidth, int boardHeight);

    // Cell boundaries that get a thin separator in the clue bands: 1 .. n - 1, not multiples of 5.
    static std::vector<int> thinLineBoundaries(int side);
    // Cell boundaries that get a thick five-cell line: 5, 10, ... below n.
    static std::vector<int> thickLineBoundaries(int side);
    // Whether a thick line also closes the far edge (n a multiple of 5).
    static bool hasFarEdgeLine(int side) { return side > 0 && side % 5 == 0; }

    // Side of one clue number's box and its font size.
    struct LabelBox {
        float width = 0;
        float height = 0;
        int fontSize = 0;
    };
    static LabelBox labelBox(int cellInfoSize, int cell);

    // Side of one cell in the 42-point preview.
    static float previewCell(int columns, int rows);
    // Centre of the preview square of cell (column, row).
    static loom::Vec2 previewSquare(int column, int row, int columns, int rows);
};
