/*
 * Computes positions, durations and flight paths for the item effects from the cell size and the
 * screen. A broom starts at its placement, and its moving node position is turned back into a line
 * number by the sweep index. Random-view flights join a start point to a target through two drawn
 * control points. The functions keep no state, and y grows more negative down the board.
 */
#include "stage/ItemEffectRules.h"

#include <algorithm>

#include "stage/ItemKind.h"

namespace {

constexpr float kSecondsPerCell = 0.1f;
constexpr float kShortestSweep = 0.5f;

// Truncates towards zero, so 7.9 becomes 7 and -7.9 becomes -7.
int whole(float value) {
    return static_cast<int>(value);
}

}  // namespace

float ItemEffectRules::sweepDuration(int side) {
    // Three cells would take 0.3 s and are raised to 0.5 s; 15 cells take 1.5 s.
    return std::max(side * kSecondsPerCell, kShortestSweep);
}

int ItemEffectRules::sweepIndex(int kind, const loom::Vec2& nodePosition, int cell) {
    if (cell < 1) return 0;
    if (kind == ITEM_ROW_BROOM) return whole(nodePosition.x) / cell;
    if (kind == ITEM_COLUMN_BROOM) return whole(-nodePosition.y) / cell;
    return 0;
}

loom::Vec2 ItemEffectRules::placement(int kind, int column, int row, int cell) {
    const int half = cell / 2;
    switch (kind) {
        case ITEM_POTION:
            return loom::Vec2(static_cast<float>(cell * column + 56),
                              static_cast<float>(98 - cell - cell * row));
        case ITEM_ROW_BROOM:
            // Half a cell outside the left edge, level with the middle of the row; the column
            // broom likewise starts half a cell above its column.
            return loom::Vec2(static_cast<float>(-half), static_cast<float>(-half - cell * row));
        case ITEM_COLUMN_BROOM:
            return loom::Vec2(static_cast<float>(half + cell * column), static_cast<float>(half));
        // With a cell of 40, corner column 2 and row 1 give (140, -100), the middle of a block
        // spanning 80 to 200 and -40 to -160.
        case ITEM_STONE:
            // The centre of the 3 x 3 block.
            return loom::Vec2(static_cast<float>(half + cell * (column + 1)),
                              static_cast<float>(half - cell * (row + 2)));
        default:
            return cellCentre(column, row, cell);
    }
}

loom::Vec2 ItemEffectRules::anchor(int kind) {
    if (kind == ITEM_ROW_BROOM) return loom::Vec2(0, 0.5f);
    if (kind == ITEM_COLUMN_BROOM) return loom::Vec2(0.5f, 1);
    return loom::Vec2(0.5f, 0.5f);
}

loom::Vec2 ItemEffectRules::sweepEnd(int kind, int side, int cell) {
    if (kind == ITEM_ROW_BROOM) return loom::Vec2(static_cast<float>(side * cell), 0);
    if (kind == ITEM_COLUMN_BROOM) return loom::Vec2(0, static_cast<float>(-side * cell));
    return loom::Vec2();
}

loom::Vec2 ItemEffectRules::randomViewStart(const Screen& screen) {
    const int x0 = whole(screen.rootPosition.x);
    const int y0 = whole(screen.rootPosition.y);
    const int w = screen.width;
    const int h = screen.height;
    if (screen.landscape)
        return loom::Vec2(static_cast<float>(137 - w / 2 - x0 + 73 + 152),
                          static_cast<float>(h - 385 - y0 - 97));
    // Multiplying by the share before dividing keeps the precision: a height of 1000 with the
    // banner gives -590, while dividing first would give 0.
    const int bannerShare = screen.bottomBanner ? -650 : -540;
    return loom::Vec2(static_cast<float>(w - 420 - x0 + 364),
                      static_cast<float>(h * bannerShare / 1100 + 312 - y0 + 50));
}

loom::Vec2 ItemEffectRules::cellCentre(int column, int row, int cell) {
    const int half = cell / 2;
    return loom::Vec2(static_cast<float>(column * cell + half), static_cast<float>(-(row * cell) - half));
}

loom::BezierConfig ItemEffectRules::flight(const loom::Vec2& start, const loom::Vec2& target, bool landscape,
                                           const std::function<int(int, int)>& rnd) {
    // Bounds are passed as they come and may descend: in landscape, start x 300 and target x 100
    // ask for 300 to -66. Without rnd the first bound is used, which makes the flight fixed.
    const auto draw = [&rnd](float a, float b) {
        return static_cast<float>(rnd ? rnd(whole(a), whole(b)) : whole(a));
    };
    loom::BezierConfig path;
    path.endPosition = target;
    // Drawn in the order x1, y1, x2, y2 so that a seeded game repeats its flights.
    const float x1 =
        landscape ? draw(start.x, (target.x - start.x) / 3) : draw((start.x - target.x) / 3, start.x);
    const float y1 = draw(start.y, (target.y - start.y) / 3);
    const float x2 =
        landscape ? draw(start.x, (target.x - start.x) * 0.5f) : draw((start.x - target.x) * 0.5f, start.x);
    const float y2 = draw(start.y, (target.y - start.y) * 0.5f);
    // The draws stand in statements of their own because C++ does not fix the order in which call
    // arguments are evaluated.
    path.controlPoint1 = loom::Vec2(x1, y1);
    path.controlPoint2 = loom::Vec2(x2, y2);
    return path;
}
