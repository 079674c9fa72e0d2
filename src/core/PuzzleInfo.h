#pragma once

#include "core/PieceEdge.h"

// The four edge shapes of one piece, passed by value. Cut by GameConfig::getPuzzleList for the
// jigsaw scene and the stage board.
struct PuzzleInfo {
    int top = EDGE_BLANK;
    int bottom = EDGE_BLANK;
    int left = EDGE_BLANK;
    int right = EDGE_BLANK;
};
