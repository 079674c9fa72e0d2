#pragma once

// How the stage list starts when the map opens: held at the first pot while the first tutorials
// run (no dragging), jumped straight to the pot to show, or jumped to the pot just cleared and then
// moved on to the next one.
enum class MapScrollStart {
    HoldAtFirstPot,
    JumpToTarget,
    JumpThenMove,
};
