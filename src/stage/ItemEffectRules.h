#pragma once

#include <functional>

#include "engine/actions/Actions.h"
#include "engine/core/Types.h"

// The geometry and timing of the item effects in the item layer's points: where each animation
// sits, how long a broom sweeps, which line a broom has reached, and the Bezier flights of the
// random view from the item bar to its cells. Pure arithmetic in whole points (halves truncated);
// BoardItemUse plays what it computes.
class ItemEffectRules {
public:
    // Seconds for a broom to cross n cells: 0.1 s a cell, never under half a second.
    static float sweepDuration(int side);
    // The line a broom has reached: whole cells behind its node's offset.
    static int sweepIndex(int kind, const loom::Vec2& nodePosition, int cell);
    // Where the effect's animation of the item sits for its target cell (column, row).
    static loom::Vec2 placement(int kind, int column, int row, int cell);
    // Anchor of that animation.
    static loom::Vec2 anchor(int kind);
    // Where the broom's node ends its sweep.
    static loom::Vec2 sweepEnd(int kind, int side, int cell);

    // What the random view's start depends on: the screen and the board root's place.
    struct Screen {
        int width = 0;
        int height = 0;
        bool landscape = false;
        bool bottomBanner = false;
        loom::Vec2 rootPosition;
    };
    // The item bar's random-view button, in item-layer points.
    static loom::Vec2 randomViewStart(const Screen& screen);
    // Centre of a target cell.
    static loom::Vec2 cellCentre(int column, int row, int cell);
    // A flight from the start to the target, with control points drawn through rnd(a, b).
    static loom::BezierConfig flight(const loom::Vec2& start, const loom::Vec2& target, bool landscape,
                                     const std::function<int(int, int)>& rnd);
};
