/*
 * Checks how a course of some number of episodes turns the best cleared stage into the next stage,
 * the episode to play and the jigsaw that is due. The cases are plain tables, and jigsaw records
 * reach the course through a lookup callback, so no save database is involved.
 */
#include <gtest/gtest.h>

#include <map>

#include "core/PuzzleStage.h"
#include "desktop/PlayerCourse.h"

namespace {

// Fills in the first size's fields alone; a best time of 0 stands for a jigsaw not yet completed.
std::shared_ptr<PuzzleStage> jigsaw(int stage, bool unlocked, int bestTime) {
    auto record = std::make_shared<PuzzleStage>();
    record->stage = stage;
    record->unlock1 = unlocked;
    record->play1time = bestTime;
    return record;
}

TEST(PlayerCourseTest, NextStageRunsThroughTheCourseAndEndsAfterItsLastStage) {
    const PlayerCourse two(2);
    EXPECT_EQ(two.lastStage(), 20);
    // Best stage -3 counts like 0, and 20 or more gives next stage 0 while the episode stays at 2.
    const struct {
        int bestStage, next, episode;
    } cases[] = {{0, 1, 1}, {-3, 1, 1}, {9, 10, 1}, {10, 11, 2}, {19, 20, 2}, {20, 0, 2}, {35, 0, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bestStage);
        EXPECT_EQ(two.nextStage(c.bestStage), c.next);
        EXPECT_EQ(two.episodeToPlay(c.bestStage), c.episode);
    }
    EXPECT_EQ(PlayerCourse(0).episodes(), 1);
    EXPECT_EQ(PlayerCourse(99).episodes(), 36);
    // Stages per episode are not constant: two episodes end at stage 20, three at 40.
    EXPECT_EQ(PlayerCourse(3).lastStage(), 40);
}

TEST(PlayerCourseTest, AJigsawIsDueOnceItsStageIsClearedUntilItsFirstSizeIsCompleted) {
    const PlayerCourse course(2);
    const struct {
        const char* name;
        int bestStage;
        int pieces;
        // A stage without a record counts as locked, so 25 pieces make it due and 24 do not.
        std::map<int, std::shared_ptr<PuzzleStage>> records;
        int due;
    } cases[] = {
        {"stage 10 not cleared", 9, 100, {}, 0},
        {"locked, pieces to unlock it", 10, 25, {}, 10},
        {"locked, too few pieces", 10, 24, {}, 0},
        {"unlocked, no pieces needed", 12, 0, {{10, jigsaw(10, true, 0)}}, 10},
        {"completed", 12, 100, {{10, jigsaw(10, true, 31)}}, 0},
        {"the first one completed, the second due", 20, 30, {{10, jigsaw(10, true, 31)}}, 20},
        {"the lowest first", 20, 60, {}, 10},
        {"beyond the course", 30, 60, {{10, jigsaw(10, true, 5)}, {20, jigsaw(20, true, 5)}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto records = [&c](int stage) {
            auto found = c.records.find(stage);
            return found == c.records.end() ? nullptr : found->second;
        };
        EXPECT_EQ(course.dueJigsaw(c.bestStage, c.pieces, records), c.due);
        EXPECT_EQ(course.isDone(c.bestStage, c.pieces, records), c.bestStage >= 20 && c.due == 0);
    }
}

}  // namespace
