#pragma once

namespace loom {
class Node;
class Sprite;
}  // namespace loom

// Bakes the board's still background (cell tiles clipped to the board, clue separators, frame and
// five-cell lines) into one picture, so the board draws it as a single sprite. Used by BoardMain.
class BoardBackground {
public:
    // Room around the cells in the baked picture: the clue bands left and above, the frame's
    // edge right and below.
    static constexpr int kClueMargin = 132;
    static constexpr int kFrameMargin = 6;

    // The picture, anchored at its top-left corner, to be placed at (-132, 132) from the cells'
    // top-left corner; null when side or cell is not positive.
    static loom::Sprite* bake(int side, int cell);

    // The nodes before baking, with the cells' top-left corner at (0, 0) (tests read them).
    static loom::Node* compose(int side, int cell);

private:
    static void addCellTiles(loom::Node* group, int side, int cell);
    static void addSeparators(loom::Node* group, int side, int cell);
    static void addFrameAndLines(loom::Node* group, int side, int cell);
};
