#pragma once

#include <vector>

#include "map/MapScrollStart.h"

// Where the map's stage list starts and where it moves to, worked out from the episode's stages and
// what the stage scene left for the map. Pot indexes are 1-based (0: none). Pure, so the scroll
// rules are tested without a screen; EpisodeMain applies the plan to its list.
class StageMapPlan {
public:
    // stages: the episode's stages in order; updateStage: the stage just cleared for the first time
    // (0 none); playedStage: the stage played last (0 none); tutorialShown: a tutorial opens on
    // this visit.
    static StageMapPlan make(const std::vector<int>& stages, int bestStage, int updateStage, int playedStage,
                             bool tutorialShown);

    // The last pot of the stage just cleared.
    int clearedIndex = 0;
    // The pot the list ends on: the next stage to play, the last pot when that stage lies beyond
    // this map, or the pot played last when nothing was newly cleared (0 when it is not here).
    int targetIndex = 0;
    MapScrollStart start = MapScrollStart::JumpToTarget;
    // The pot the list jumps to at once.
    int jumpIndex = 0;
    // The list is already where it ends up, so a pending stage may open as soon as the popups end.
    bool moveCompleted = false;
    // The list takes no drags for this visit (its pots still take taps).
    bool listLocked = false;
};
