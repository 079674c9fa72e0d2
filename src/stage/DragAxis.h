#pragma once

// The line a stroke follows once the finger has left its first cell.
enum DragAxis {
    DRAG_NONE = -1,
    DRAG_ROW = 1,
    DRAG_COLUMN = 2,
};
