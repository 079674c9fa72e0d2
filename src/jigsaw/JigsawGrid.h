#pragma once

#include "engine/core/Types.h"

// The square grid of one jigsaw size and where its pieces belong on the board: pieces per side,
// the cell on the 640-unit board, each piece's home in board points (origin at the board's
// top-left corner, y upward), the reach of a touch and of a snap. The touch and snap boxes are
// measured in board points and deliberately not scaled with a board smaller than 640. Used by
// PuzzleMain; no nodes.
class JigsawGrid {
public:
    static constexpr int kBoardUnits = 640;
    static constexpr int kFullBoard = 640;
    static constexpr int kLongSideForFullBoard = 1280;

    // 25, 64 or 100 pieces for the size steps 2 and 3, 25 for any other step.
    static int pieceCountForStep(int step);
    // Side of the board in points: 640, or half the content's long side when that is below 1280.
    static int boardSizeFor(int contentWidth, int contentHeight);

    // A grid of `pieceCount` pieces (its side is the whole square root); never below one per side.
    explicit JigsawGrid(int pieceCount);

    int getGridSize() const { return gridSize; }
    int getPieceCount() const { return gridSize * gridSize; }
    // One cell in 640-unit board coordinates: 128, 80 or 64.
    int getCellSize() const { return cellSize; }
    // 5 / gridSize: the piece art is drawn for the 5 x 5 jigsaw.
    float getPieceScale() const;

    // Centre of the piece's cell on the 640-unit board, y counted downward from the top.
    loom::Vec2 home640(int homeIndex) const;
    // The piece's home in board points on a board of the given side.
    loom::Vec2 homeOnBoard(int homeIndex, int boardSize) const;
    // Half the side of the box a touch picks a piece within (edges included).
    int getTouchReach() const { return cellSize / 2; }
    // A drop snaps when it lies less than this many whole board points from home on both axes.
    int getSnapThreshold() const { return cellSize / 5; }
    bool isWithinSnap(const loom::Vec2& dropped, int homeIndex, int boardSize) const;
    bool isWithinTouch(const loom::Vec2& touch, const loom::Vec2& piece) const;

private:
    int gridSize = 1;
    int cellSize = kBoardUnits;
};
