#pragma once

#include <vector>

#include "engine/core/Types.h"
#include "jigsaw/JigsawGrid.h"

// Which tray piece a touch takes: among the unplaced pieces whose touch box holds the point, the
// one drawn in front (greatest drawing order; on a tie the later in the tray order), so a finger
// always lifts the piece it sees on top. PuzzleMain asks it on every touch that begins.
class PiecePicker {
public:
    struct Spot {
        loom::Vec2 position;  // board points
        int drawOrder = 0;
        bool placed = false;
    };
    struct Pick {
        int index = -1;    // into the spots; -1 when no piece is hit
        int topOrder = 0;  // greatest drawing order among all spots, placed or not
    };

    static Pick pick(const std::vector<Spot>& spots, const loom::Vec2& touch, const JigsawGrid& grid);
};
