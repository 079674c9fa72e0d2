#include "map/StageMapPlan.h"

StageMapPlan StageMapPlan::make(const std::vector<int>& stages, int bestStage, int updateStage,
                                int playedStage, bool tutorialShown) {
    StageMapPlan plan;
    const int count = static_cast<int>(stages.size());
    int playedIndex = 0;
    int nextIndex = 0;
    for (int i = 0; i < count; ++i) {
        const int index = i + 1;
        if (updateStage != 0 && stages[i] == updateStage) plan.clearedIndex = index;
        if (nextIndex == 0 && stages[i] == bestStage + 1) nextIndex = index;
        if (updateStage == 0 && playedIndex == 0 && stages[i] == playedStage) playedIndex = index;
    }
    plan.targetIndex = nextIndex != 0 ? nextIndex : count;
    // Without a fresh clear the list comes back to the stage the player left, or to its start when
    // that stage is on another map.
    if (updateStage == 0 && playedStage >= 1) plan.targetIndex = playedIndex;

    if (tutorialShown && bestStage <= 1) {
        plan.start = MapScrollStart::HoldAtFirstPot;
        plan.jumpIndex = 1;
        plan.listLocked = true;
    } else if (plan.clearedIndex == 0) {
        plan.start = MapScrollStart::JumpToTarget;
        plan.jumpIndex = plan.targetIndex;
        plan.moveCompleted = true;
    } else {
        plan.start = MapScrollStart::JumpThenMove;
        plan.jumpIndex = plan.clearedIndex;
    }
    return plan;
}
