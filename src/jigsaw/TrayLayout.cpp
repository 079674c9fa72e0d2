/*
 * Turns the number of waiting pieces into tray coordinates. The slots function first works out the
 * shared measures in Lines, in a fixed order because later ones are derived from earlier ones,
 * then asks the landscape or portrait function for one slot per index. Both split the indices at
 * firstGroup: the first part goes right of or above the board, the rest left of or below it.
 * Within a group, j % perSide picks the line, counted outward from the board, and the quotient
 * picks the place along it.
 */
#include "jigsaw/TrayLayout.h"

#include <algorithm>
#include <cmath>

// The tray's measures for one layout: the tray cell, the lines used on each side, pieces per line
// of the first group and lines of the second, and the extra gap from the board.
struct TrayLayout::Lines {
    float cell = 0;       // e
    int perSide = 0;      // f
    int perLine = 0;      // h
    int firstGroup = 0;   // C
    int secondLines = 0;  // m
    float gap = 0;        // o
};

namespace {

int ceilToInt(float value) {
    return static_cast<int>(std::ceil(value));
}

// Coordinates are cut to whole points toward zero.
loom::Vec2 whole(float x, float y) {
    return {std::trunc(x), std::trunc(y)};
}

}  // namespace

std::vector<loom::Vec2> TrayLayout::slots(const Screen& screen, int gridSize, int unplaced) {
    std::vector<loom::Vec2> found;
    // A grid size of 1 would divide by zero at gridSize - 1 below.
    if (unplaced <= 0 || gridSize < 2 || screen.boardSize <= 0) return found;
    Lines lines;
    const float board = static_cast<float>(screen.boardSize);
    lines.cell = 5.0f / static_cast<float>(gridSize) * 120.0f;
    const int fullLines = ceilToInt(board * 0.5f / lines.cell);
    // With 25 pieces of a 5 x 5 grid and a 640 board, cell is 120, fullLines 3 and perSide min(4,
    // 3) = 3, so perLine is 5, firstGroup 15 and secondLines 4.
    lines.perSide = std::min(
        ceilToInt(static_cast<float>(unplaced) / static_cast<float>(gridSize - 1) * 0.5f), fullLines);
    if (lines.perSide <= 0) return found;
    lines.perLine = ceilToInt(static_cast<float>(unplaced) / static_cast<float>(2 * lines.perSide));
    lines.firstGroup = lines.perSide * lines.perLine;
    lines.secondLines =
        ceilToInt(static_cast<float>(unplaced - lines.firstGroup) / static_cast<float>(lines.perSide));
    // With 4 of those pieces left, perSide is 1 and the gap 30 * 2 = 60.
    lines.gap = lines.cell * 0.25f * static_cast<float>(fullLines - lines.perSide);
    found.reserve(static_cast<std::size_t>(unplaced));
    for (int j = 0; j < unplaced; ++j)
        found.push_back(screen.landscape ? landscapeSlot(screen, lines, j) : portraitSlot(screen, lines, j));
    return found;
}

loom::Vec2 TrayLayout::landscapeSlot(const Screen& s, const Lines& l, int j) {
    const int W = s.width, H = s.height, B = s.boardSize, f = l.perSide;
    const int columnStep = (W - B) / 2 / f;
    const float top = static_cast<float>((H - B) / 2) - l.cell / 2;
    if (j < l.firstGroup) {
        const float x = l.cell / 2 + B + static_cast<float>(columnStep * (j % f)) + l.gap;
        const float y = top - static_cast<float>((H / l.perLine) * (j / f));
        return whole(x, y);
    }
    const int k = j - l.firstGroup;
    // firstGroup is a multiple of f, so k % f equals j % f, and f - 1 is the outermost column.
    const int room = k % f == f - 1 ? kOptionCornerRoom : 0;
    const float x = -l.cell / 2 - static_cast<float>(columnStep * (j % f)) - l.gap;
    const float y = top - static_cast<float>(((H - room) / l.secondLines) * (k / f));
    return whole(x, y);
}

loom::Vec2 TrayLayout::portraitSlot(const Screen& s, const Lines& l, int j) {
    const int W = s.width, H = s.height, B = s.boardSize, f = l.perSide;
    if (j < l.firstGroup) {
        const float x =
            l.cell / 2 - static_cast<float>((W - B) / 2) + static_cast<float>((W / l.perLine) * (j / f));
        const float y = l.cell / 2 + l.gap + static_cast<float>((((H - B) / 2 - s.topInset) / f) * (j % f));
        return whole(x, y);
    }
    const int k = j - l.firstGroup;
    const int room = k % f == f - 1 ? kOptionCornerRoom : 0;
    // Counts leftward from the right screen edge, so the room kept free lies at the left end.
    const float x = static_cast<float>(B + (W - B) / 2) - l.cell / 2 -
                    static_cast<float>(((W - room) / l.secondLines) * (k / f));
    const float rowStep =
        (static_cast<float>((H - B) / 2 - s.bottomInset) - l.cell / 2) / static_cast<float>(f);
    const float y = -l.cell / 2 - static_cast<float>(B) - rowStep * static_cast<float>(j % f) - l.gap;
    return whole(x, y);
}
