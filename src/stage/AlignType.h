#pragma once

// Where a tutorial message box goes on the screen, a 3 x 3 grid numbered down each column:
// 1..3 the left column, 4..6 the centre, 7..9 the right; value % 3 is 1 top, 2 middle, 0 bottom.
enum AlignType : int {
    ALIGN_TOP_LEFT = 1,
    ALIGN_MIDDLE_LEFT = 2,
    ALIGN_BOTTOM_LEFT = 3,
    ALIGN_TOP_CENTER = 4,
    ALIGN_MIDDLE_CENTER = 5,
    ALIGN_BOTTOM_CENTER = 6,
    ALIGN_TOP_RIGHT = 7,
    ALIGN_MIDDLE_RIGHT = 8,
    ALIGN_BOTTOM_RIGHT = 9,
};
