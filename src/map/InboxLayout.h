#pragma once

// Where the inbox page puts its lists and rows, from the content height H, the bottom inset B and
// the orientation. Kept apart from the nodes so the placement rules are tested without a screen.
class InboxLayout {
public:
    static constexpr int kListWidth = 485;
    static constexpr int kRowHeight = 81;
    static constexpr int kCellSize = 140;
    static constexpr int kCellWidth = 158;
    static constexpr int kCellsPerLine = 3;

    static int inboxListHeight(int height, int bottom, bool landscape);
    // Top edge of row j (0-based) among `rows` rows in a list of height `listHeight`.
    static int rowTop(int listHeight, int rows, int j);
    static int sendListHeight(int height, int bottom, bool landscape);
    // Top-left corner of friend cell i (0-based) among `cells` cells.
    static int cellX(int i);
    static int cellTop(int listHeight, int cells, int i);
    // Lines of the grid: three cells to a line.
    static int cellLines(int cells);
};
