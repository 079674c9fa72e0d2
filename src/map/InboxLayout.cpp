/*
 * Computes list heights and the positions of rows and cells with plain integer arithmetic.
 */
#include "map/InboxLayout.h"

#include <algorithm>

int InboxLayout::inboxListHeight(int height, int bottom, bool landscape) {
    return landscape ? height - 270 : height - bottom - 300;
}

int InboxLayout::rowTop(int listHeight, int rows, int j) {
    // Short lists hang from the top: height 500 with 3 rows gives 495, 414, 333. Ten rows need
    // 815, so row 0 moves up to 810.
    return std::max(listHeight, kRowHeight * rows + 5) - 5 - kRowHeight * j;
}

int InboxLayout::sendListHeight(int height, int bottom, bool landscape) {
    return landscape ? height - 320 - bottom : height - 350 - bottom;
}

int InboxLayout::cellX(int i) {
    return kCellWidth * (i % kCellsPerLine);
}

int InboxLayout::cellLines(int cells) {
    // Rounds up, so 4 cells take 2 lines and 0 cells take none.
    return (cells + kCellsPerLine - 1) / kCellsPerLine;
}

int InboxLayout::cellTop(int listHeight, int cells, int i) {
    return std::max(cellLines(cells) * kCellSize + 10, listHeight) - 20 - kCellSize * (i / kCellsPerLine);
}
