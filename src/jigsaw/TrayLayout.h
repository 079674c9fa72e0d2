#pragma once

#include <vector>

#include "engine/core/Types.h"

// Where the pieces not yet on the board wait: in landscape in columns right and then left of the
// board, in portrait in rows above and then below it, fewer lines (and a wider gap from the board)
// when few pieces are left. The line farthest from the board below or left of it is kept short of
// the option bar's corner. Positions are whole board points (origin at the board's top-left
// corner, y upward). PuzzleMain lays out its tray with it on entering, on a size change and when
// the player asks for the pieces to be arranged.
class TrayLayout {
public:
    // Room left for the option bar in the line beside its corner.
    static constexpr int kOptionCornerRoom = 100;

    struct Screen {
        int width = 0;
        int height = 0;
        int topInset = 0;
        int bottomInset = 0;
        int boardSize = 0;
        bool landscape = false;
    };

    // The slots of `unplaced` pieces of a grid with `gridSize` pieces per side, in tray order;
    // empty when there is nothing to place or no board to place it around.
    static std::vector<loom::Vec2> slots(const Screen& screen, int gridSize, int unplaced);

private:
    struct Lines;
    static loom::Vec2 landscapeSlot(const Screen& s, const Lines& l, int j);
    static loom::Vec2 portraitSlot(const Screen& s, const Lines& l, int j);
};
