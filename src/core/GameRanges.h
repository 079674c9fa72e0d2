#pragma once

#include "common/EpisodeLayout.h"
#include "foundation/NumberRange.h"

// The meaningful range of every kind of number the game reads from a server reply, the stored
// settings or the local store, each kind in this one place. A count stops at 999,999,999, so that
// the sum or the difference of any two counts is still an int; a moment of the wall clock stops at
// the end of the year 9999, so that the time between any two is far within 64 bits.
class GameRanges {
public:
    static constexpr int kMostCount = 999999999;
    static constexpr int64_t kLastMoment = 253402300799;  // 9999-12-31 23:59:59 UTC

    // A stage number, or the highest stage cleared (0: none yet).
    static constexpr NumberRange kStage{0, EpisodeLayout::kStageCount};
    // An episode number, or the last episode reached.
    static constexpr NumberRange kEpisode{0, EpisodeLayout::kEpisodeCount};
    // Wands, gold, jigsaw pieces, items, stars, plays, purchases, inbox entries, starts counted.
    static constexpr NumberRange kCount{0, kMostCount};
    // A length of time in seconds: a play time, the time an offer or a membership has left.
    static constexpr NumberRange kSeconds{0, kMostCount};
    // Wall-clock seconds since the epoch.
    static constexpr NumberRange kMoment{0, kLastMoment};

    // A record's own stage number: one of the map's stages, else the record belongs to no stage.
    static bool isStage(int64_t stage) { return stage >= 1 && kStage.contains(stage); }
};
