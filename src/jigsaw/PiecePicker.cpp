/*
 * Finds the front-most hit in one pass, along with the greatest drawing order of the whole list.
 */
#include "jigsaw/PiecePicker.h"

#include <algorithm>

PiecePicker::Pick PiecePicker::pick(const std::vector<Spot>& spots, const loom::Vec2& touch,
                                    const JigsawGrid& grid) {
    Pick result;
    bool anySpot = false;
    for (std::size_t i = 0; i < spots.size(); ++i) {
        const Spot& spot = spots[i];
        // The first spot sets the value outright, so orders of -5 and -3 give -3 and not the
        // default 0.
        result.topOrder = anySpot ? std::max(result.topOrder, spot.drawOrder) : spot.drawOrder;
        anySpot = true;
        if (spot.placed || !grid.isWithinTouch(touch, spot.position)) continue;
        if (result.index < 0 || spot.drawOrder >= spots[static_cast<std::size_t>(result.index)].drawOrder)
            result.index = static_cast<int>(i);
    }
    return result;
}
