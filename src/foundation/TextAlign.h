#pragma once

// Where a text sits in its box: a 3 x 3 grid, column = value / 3 (left, centre, right) and
// row = value % 3 (top, middle, bottom). Screens mostly use TEXT_CENTER and the two middles.
enum TextAlign {
    TEXT_TOP_LEFT = 0,
    TEXT_MIDDLE_LEFT = 1,
    TEXT_BOTTOM_LEFT = 2,
    TEXT_TOP_CENTER = 3,
    TEXT_CENTER = 4,
    TEXT_BOTTOM_CENTER = 5,
    TEXT_TOP_RIGHT = 6,
    TEXT_MIDDLE_RIGHT = 7,
    TEXT_BOTTOM_RIGHT = 8,
};

// 0 left, 1 centre, 2 right.
constexpr int textAlignColumn(TextAlign align) {
    return static_cast<int>(align) / 3;
}
// 0 top, 1 middle, 2 bottom.
constexpr int textAlignRow(TextAlign align) {
    return static_cast<int>(align) % 3;
}
