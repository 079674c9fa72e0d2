#pragma once

// What a board cell shows: nothing yet, a blank mark (the player's, an opened empty cell, an item's
// or a wrong fill), or paint. Kept by BoardItem, read by the board and the item code.
enum CellStatus {
    CELL_EMPTY = -1,
    CELL_BLANK = 0,
    CELL_PAINTED = 1,
};
