/*
 * Checks the jigsaw book's rules as plain function calls, with no scene, popup or network behind
 * them. Each test walks a table of inputs and expected results, and a failed row prints its name
 * or its input, so a new case is usually just one more row. Sizes are numbered 1 to 3 throughout,
 * and the tables also feed numbers outside that range to fix what happens there. Player records go
 * in as pointers, where null stands for a jigsaw the player has no record of.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/PuzzleStage.h"
#include "jigsawbook/JigsawRules.h"

namespace {

// Builds a record from three unlock flags and three times, in size order. The stage number is
// fixed at 10 because no expectation on these records reads it.
PuzzleStage record(bool u1, bool u2, bool u3, int t1, int t2, int t3) {
    PuzzleStage stage;
    stage.stage = 10;
    stage.unlock1 = u1;
    stage.unlock2 = u2;
    stage.unlock3 = u3;
    stage.play1time = t1;
    stage.play2time = t2;
    stage.play3time = t3;
    return stage;
}

// Steps outside 1 to 3 (here 0, 4 and -1) cost the same 25 pieces as size 1, so a bad step gives
// neither a free unlock nor an error.
TEST(JigsawRulesTest, EachSizeCostsItsPieces) {
    const struct {
        int step;
        int pieces;
    } cases[] = {{1, 25}, {2, 64}, {3, 100}, {0, 25}, {4, 25}, {-1, 25}};
    for (const auto& c : cases) EXPECT_EQ(JigsawRules::pieceCount(c.step), c.pieces) << c.step;
}

TEST(JigsawRulesTest, SizesAreUnlockedAndCompletedByTheirOwnFlagAndTime) {
    // The three sizes differ on purpose: size 3 is unlocked with a time of -3, which shows that a
    // size counts as completed from a time above zero, not from a time that is merely not zero.
    const PuzzleStage mixed = record(true, false, true, 40, 0, -3);
    const struct {
        const char* name;
        const PuzzleStage* record;
        int step;
        bool unlocked;
        bool completed;
    } cases[] = {
        {"no record, size 1", nullptr, 1, false, false},
        {"no record, size 3", nullptr, 3, false, false},
        {"unlocked and timed", &mixed, 1, true, true},
        {"locked, no time", &mixed, 2, false, false},
        {"unlocked, time below zero", &mixed, 3, true, false},
        {"no such size", &mixed, 4, false, false},
        {"size 0", &mixed, 0, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JigsawRules::isUnlocked(c.record, c.step), c.unlocked) << c.name;
        EXPECT_EQ(JigsawRules::isCompleted(c.record, c.step), c.completed) << c.name;
    }
}

// Each jigsaw on the page adds 3 to the total, even when its record is null. For the last row, two
// completed sizes plus three give 5 of 2 x 3 = 6.
TEST(JigsawRulesTest, PageProgressCountsCompletedSizesOverThreePerJigsaw) {
    const PuzzleStage firstTwo = record(true, true, false, 12, 30, 0);
    const PuzzleStage all = record(true, true, true, 1, 2, 3);
    const struct {
        const char* name;
        std::vector<const PuzzleStage*> records;
        int completed;
        int total;
    } cases[] = {
        {"empty page", {}, 0, 0},
        {"one jigsaw without a record", {nullptr}, 0, 3},
        {"first of two with sizes 1 and 2", {&firstTwo, nullptr}, 2, 6},
        {"two jigsaws", {&firstTwo, &all}, 5, 6},
    };
    for (const auto& c : cases) {
        const JigsawRules::Progress progress = JigsawRules::pageProgress(c.records);
        EXPECT_EQ(progress.completed, c.completed) << c.name;
        EXPECT_EQ(progress.total, c.total) << c.name;
    }
}

// Pages are episodes 1 to 36. Pages 2 and 35 guard against a limit that is off by one, since both
// must still turn either way.
TEST(JigsawRulesTest, PagesRunFromTheFirstEpisodeToTheLast) {
    const struct {
        int page;
        bool left;
        bool right;
    } cases[] = {{1, false, true}, {2, true, true}, {35, true, true}, {36, true, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(JigsawRules::canTurnLeft(c.page), c.left) << c.page;
        EXPECT_EQ(JigsawRules::canTurnRight(c.page), c.right) << c.page;
    }
}

// In landscape a lone card takes the right-hand place (x 155), but the first of two goes left (x
// -144), so the place depends on the count as well as the index. In portrait both cards share x
// -134 and stack downwards.
TEST(JigsawRulesTest, CardsFillTheRightHandPageFirstInLandscape) {
    const struct {
        const char* name;
        int index;
        int count;
        bool landscape;
        int x;
        int y;
    } cases[] = {
        {"landscape, only card", 0, 1, true, 155, 68},     {"landscape, first of two", 0, 2, true, -144, 68},
        {"landscape, second of two", 1, 2, true, 155, 68}, {"portrait, first", 0, 2, false, -134, 59},
        {"portrait, second", 1, 2, false, -134, -144},
    };
    for (const auto& c : cases) {
        const JigsawRules::Place at = JigsawRules::cardPlace(c.index, c.count, c.landscape);
        EXPECT_EQ(at.x, c.x) << c.name;
        EXPECT_EQ(at.y, c.y) << c.name;
    }
    // Size rows lie 63 apart in both layouts, going down: -126, -189, -252 in landscape and 69, 6,
    // -57 in portrait.
    const struct {
        int step;
        bool landscape;
        int x;
        int y;
    } rows[] = {{1, true, -68, -126}, {2, true, -68, -189}, {3, true, -68, -252},
                {1, false, 158, 69},  {2, false, 158, 6},   {3, false, 158, -57}};
    for (const auto& r : rows) {
        const JigsawRules::Place at = JigsawRules::sizeRowPlace(r.step, r.landscape);
        EXPECT_EQ(at.x, r.x) << r.step << " " << r.landscape;
        EXPECT_EQ(at.y, r.y) << r.step << " " << r.landscape;
    }
}

// The text form is stage, comma, step. A stage of zero or below, a step outside 1 to 3, a missing
// or extra part, letters and a leading space all make the whole target invalid.
TEST(JigsawRulesTest, ButtonTargetsReadBackOnlyAsTheBookWritesThem) {
    EXPECT_EQ(JigsawRules::targetText(690, 3), "690,3");
    const struct {
        const char* text;
        bool valid;
        int stage;
        int step;
    } cases[] = {
        {"10,1", true, 10, 1},  {"700,3", true, 700, 3}, {"10,4", false, 0, 0}, {"10,0", false, 0, 0},
        {"0,1", false, 0, 0},   {"10", false, 0, 0},     {"", false, 0, 0},     {",", false, 0, 0},
        {"-10,1", false, 0, 0}, {"10,2,3", false, 0, 0}, {"a,b", false, 0, 0},  {" 10,1", false, 0, 0},
    };
    for (const auto& c : cases) {
        const JigsawRules::Target target = JigsawRules::parseTarget(c.text);
        EXPECT_EQ(target.valid, c.valid) << c.text;
        // For an invalid target the numbers are not compared, so the zeros in those rows are only
        // fillers.
        if (!c.valid) continue;
        EXPECT_EQ(target.stage, c.stage) << c.text;
        EXPECT_EQ(target.step, c.step) << c.text;
    }
}

// The clock counts hundredths of a second and the remainder is dropped: 199 gives 1 second, and
// 300 to 9800 gives 9500 / 100 = 95. A negative start works by the same subtraction, from -100 to
// 9400. The reported time is raised to 1, because a time of 0 would not count as completed.
TEST(JigsawRulesTest, PlayTimeIsWholeSecondsAndReportsAtLeastOne) {
    const struct {
        const char* name;
        int start;
        int now;
        int seconds;
        int reported;
    } cases[] = {
        {"finished at once", 500, 500, 0, 1},     {"half a second", 1000, 1050, 0, 1},
        {"just under two seconds", 0, 199, 1, 1}, {"two seconds", 0, 200, 2, 2},
        {"95 seconds", 300, 9800, 95, 95},        {"across the clock's wrap", -100, 9400, 95, 95},
    };
    for (const auto& c : cases) {
        const int seconds = JigsawRules::playSeconds(c.start, c.now);
        EXPECT_EQ(seconds, c.seconds) << c.name;
        EXPECT_EQ(JigsawRules::reportedPlayTime(seconds), c.reported) << c.name;
    }
}

}  // namespace
