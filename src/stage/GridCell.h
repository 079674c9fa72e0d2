#pragma once

// A cell of the step by column and row (0-based, row 0 at the top); (-1, -1) is none.
struct GridCell {
    int column = -1;
    int row = -1;

    bool isNone() const { return column < 0 || row < 0; }
    bool operator==(const GridCell& other) const { return column == other.column && row == other.row; }
    bool operator!=(const GridCell& other) const { return !(*this == other); }
};
