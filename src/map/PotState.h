#pragma once

// What a stage pot on the map shows and whether it takes taps: cleared pots and the one playable
// pot open their stage, locked pots ignore taps. Decided by PotRules, drawn by EpisodeStage.
enum class PotState {
    Cleared,
    Locked,
    Playable,
};
