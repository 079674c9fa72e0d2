#include "foundation/ListWindow.h"

#include <climits>

namespace {
// A grid with no rows per line is a caller's slip; treat it as a plain list rather than divide by 0.
int rowsPerLine(int perLine) {
    return perLine < 1 ? 1 : perLine;
}
}  // namespace

ListWindow::ListWindow(int scrolled, int viewLength, int itemSize, int perLine) {
    if (itemSize <= 0) {
        // Lines without length all sit at the start: every row is in view.
        firstRow = 0;
        lastRow = INT_MAX / 2;
        return;
    }
    const int per = rowsPerLine(perLine);
    firstRow = scrolled / itemSize * per;
    lastRow = (scrolled + viewLength + itemSize) / itemSize * per + 1;
}

int ListWindow::lineCount(int count, int perLine) {
    if (perLine <= 1) return count;
    return (count + perLine - 1) / perLine;
}

bool ListWindow::centrePercent(int index, int itemSize, int perLine, int itemCount, int viewLength,
                               float innerLength, float* percent) {
    if (static_cast<long long>(viewLength) >= static_cast<long long>(itemCount) * itemSize) return false;
    const float range = innerLength - viewLength;
    // No range to scroll through (the content no longer than the view) would divide by zero.
    if (!(range > 0)) return false;
    const long long offset =
        (static_cast<long long>(itemSize / 2) +
         static_cast<long long>(itemSize / rowsPerLine(perLine)) * index - viewLength / 2) *
        100;
    float share = static_cast<float>(offset) / range;
    if (share < 0) share = 0;
    if (share > 100) share = 100;
    *percent = share;
    return true;
}
