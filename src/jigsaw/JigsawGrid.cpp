/*
 * Maps a piece's home index, counted row by row from the top left, to its place on the board, and
 * tests touches and drops against such places. The constructor fixes side and cell size, and all
 * later results derive from these two.
 */
#include "jigsaw/JigsawGrid.h"

#include <cmath>
#include <cstdlib>

int JigsawGrid::pieceCountForStep(int step) {
    if (step == 2) return 64;
    if (step == 3) return 100;
    return 25;
}

int JigsawGrid::boardSizeFor(int contentWidth, int contentHeight) {
    const int longSide = contentHeight < contentWidth ? contentWidth : contentHeight;
    return longSide >= kLongSideForFullBoard ? kFullBoard : longSide / 2;
}

JigsawGrid::JigsawGrid(int pieceCount) {
    // Finds the largest side whose square fits: 64 gives 8, 30 gives 5, 0 or less stays at 1, so
    // the division below is never by zero.
    int side = 1;
    while ((side + 1) * (side + 1) <= pieceCount) ++side;
    gridSize = side;
    cellSize = kBoardUnits / gridSize;
}

float JigsawGrid::getPieceScale() const {
    return 5.0f / static_cast<float>(gridSize);
}

loom::Vec2 JigsawGrid::home640(int homeIndex) const {
    const int column = homeIndex % gridSize;
    const int row = homeIndex / gridSize;
    return {static_cast<float>(cellSize / 2 + cellSize * column),
            static_cast<float>(cellSize / 2 + cellSize * row)};
}

loom::Vec2 JigsawGrid::homeOnBoard(int homeIndex, int boardSize) const {
    // On a 512-point board with 25 pieces a cell is 0.8 * 128 = 102.4 points, which puts home
    // index 6 at (153.6, -153.6).
    const float cell = static_cast<float>(boardSize) / kBoardUnits * static_cast<float>(cellSize);
    const int column = homeIndex % gridSize;
    const int row = homeIndex / gridSize;
    return {cell / 2 + cell * static_cast<float>(column), -(cell / 2 + cell * static_cast<float>(row))};
}

bool JigsawGrid::isWithinSnap(const loom::Vec2& dropped, int homeIndex, int boardSize) const {
    const loom::Vec2 home = homeOnBoard(homeIndex, boardSize);
    // Cut to whole points before comparing: with 25 pieces the threshold is 25, so 24.9 off snaps
    // and 25.0 does not.
    const int offX = static_cast<int>(std::fabs(dropped.x - home.x));
    const int offY = static_cast<int>(std::fabs(dropped.y - home.y));
    return offX < getSnapThreshold() && offY < getSnapThreshold();
}

bool JigsawGrid::isWithinTouch(const loom::Vec2& touch, const loom::Vec2& piece) const {
    const float reach = static_cast<float>(getTouchReach());
    return std::fabs(touch.x - piece.x) <= reach && std::fabs(touch.y - piece.y) <= reach;
}
