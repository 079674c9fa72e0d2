#pragma once

// Shape of one edge of a jigsaw or board piece. Touching edges of neighbours are complementary:
// a hole faces a tab.
enum PieceEdge {
    EDGE_BLANK = 0,  // flat: a border of the picture
    EDGE_IN = 1,     // a hole
    EDGE_OUT = 2,    // a tab
};
