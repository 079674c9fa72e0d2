/*
 * Checks where the stage list starts scrolling for a given visit. Each row turns a range of stages
 * and the player's progress into one plan, then compares the plan's indexes, start mode and flags.
 * The last test covers a map without stages.
 */
#include <gtest/gtest.h>

#include <vector>

#include "map/StageMapPlan.h"

namespace {

// Both ends are included, and a first above last gives an empty list.
std::vector<int> stagesOf(int first, int last) {
    std::vector<int> stages;
    for (int stage = first; stage <= last; ++stage) stages.push_back(stage);
    return stages;
}

TEST(StageMapPlan, StartsWhereTheVisitNeedsIt) {
    struct PlanCase {
        const char* name;
        int first, last;
        int bestStage, updateStage, playedStage;
        bool tutorial;
        int cleared, target;
        MapScrollStart start;
        int jump;
        bool moveCompleted, locked;
    };
    // Indexes are places in the map's list counted from 1, with 0 for none. On map 21 to 40 with
    // best stage 25 the next stage is 26, so the target is 26 - 21 + 1 = 6. With best stage 15 on
    // map 1 to 10 the next stage lies past the end, and the target stays at the last place, 10.
    const PlanCase cases[] = {
        {"a new player with the first tutorial", 1, 10, 0, 0, 0, true, 0, 1, MapScrollStart::HoldAtFirstPot,
         1, false, true},
        {"stage 1 just cleared, with its tutorial", 1, 10, 1, 1, 1, true, 1, 2,
         MapScrollStart::HoldAtFirstPot, 1, false, true},
        {"stage 10 just cleared, the next stage on another map", 1, 10, 10, 10, 10, true, 10, 10,
         MapScrollStart::JumpThenMove, 10, false, false},
        {"stage 5 just cleared", 1, 10, 5, 5, 5, false, 5, 6, MapScrollStart::JumpThenMove, 5, false, false},
        {"a stage cleared again", 1, 10, 7, 0, 4, false, 0, 4, MapScrollStart::JumpToTarget, 4, true, false},
        {"the stage played last is on another map", 21, 40, 30, 0, 5, false, 0, 0,
         MapScrollStart::JumpToTarget, 0, true, false},
        {"nothing played: the next stage", 21, 40, 25, 0, 0, false, 0, 6, MapScrollStart::JumpToTarget, 6,
         true, false},
        {"the next stage beyond this map", 1, 10, 15, 0, 0, false, 0, 10, MapScrollStart::JumpToTarget, 10,
         true, false},
        {"a tutorial later on does not hold the list", 21, 40, 25, 0, 0, true, 0, 6,
         MapScrollStart::JumpToTarget, 6, true, false},
    };
    for (const PlanCase& c : cases) {
        SCOPED_TRACE(c.name);
        const StageMapPlan plan = StageMapPlan::make(stagesOf(c.first, c.last), c.bestStage, c.updateStage,
                                                     c.playedStage, c.tutorial);
        EXPECT_EQ(plan.clearedIndex, c.cleared);
        EXPECT_EQ(plan.targetIndex, c.target);
        EXPECT_EQ(plan.start, c.start);
        EXPECT_EQ(plan.jumpIndex, c.jump);
        // In the table the move counts as completed exactly for the JumpToTarget rows, and the
        // list is locked exactly for the HoldAtFirstPot rows.
        EXPECT_EQ(plan.moveCompleted, c.moveCompleted);
        EXPECT_EQ(plan.listLocked, c.locked);
    }
}

// Best stage 3 would normally point at a next stage; with no stages the target must be 0 rather
// than a place in an empty list.
TEST(StageMapPlan, AnEmptyMapHasNothingToShow) {
    const StageMapPlan plan = StageMapPlan::make({}, 3, 0, 0, false);
    EXPECT_EQ(plan.targetIndex, 0);
    EXPECT_EQ(plan.jumpIndex, 0);
    EXPECT_TRUE(plan.moveCompleted);
}

}  // namespace
