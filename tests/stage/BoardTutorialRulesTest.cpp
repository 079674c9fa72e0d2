/*
 * Checks the rules that choose hint lines, tutorial pages and the item due for a stage and step.
 * Inputs are plain numbers and flags and nothing is kept between calls, so each row stands alone.
 * Stages and steps outside the known ranges are included to show that they yield empty lists.
 */
#include <gtest/gtest.h>

#include "stage/BoardHints.h"
#include "stage/BoardTutorialRules.h"

namespace {

using Pages = std::vector<int>;
using Lines = std::vector<int>;

// Rows and columns are zero-based indexes. Stage 1 gets hints only at step 4, and stage 4, stage 0
// and step 5 get none.
TEST(BoardHints, LinesByStageAndStep) {
    const struct {
        int stage;
        int step;
        Lines rows;
        Lines columns;
    } cases[] = {
        {1, 1, {}, {}},   {1, 3, {}, {}},         {1, 4, {0, 1}, {2}}, {2, 1, {1, 2}, {1, 2}},
        {2, 2, {0}, {0}}, {2, 3, {0, 1}, {1, 2}}, {2, 4, {1}, {0}},    {3, 1, {2}, {2}},
        {3, 2, {2}, {0}}, {3, 3, {0}, {2}},       {3, 4, {0}, {0}},    {4, 1, {}, {}},
        {2, 5, {}, {}},   {0, 1, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stage << "/" << c.step);
        const BoardHints::Lines lines = BoardHints::linesFor(c.stage, c.step);
        EXPECT_EQ(lines.rows, c.rows);
        EXPECT_EQ(lines.columns, c.columns);
    }
}

// The unclaimed gift flag matters here only at stage 10, step 1: the same flag at step 2 or at
// stage 20 adds no pages.
TEST(BoardTutorialRules, StagePages) {
    const struct {
        int stage;
        int step;
        bool giftUnclaimed;
        Pages pages;
    } cases[] = {
        {1, 1, false, {1, 2, 3}}, {1, 2, false, {1, 2}}, {1, 3, false, {1}}, {1, 4, false, {1}},
        {2, 1, false, {1}},       {2, 2, false, {1}},    {2, 3, false, {}},  {3, 1, false, {}},
        {10, 1, true, {1, 2}},    {10, 1, false, {}},    {10, 2, true, {}},  {20, 1, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stage << "/" << c.step);
        EXPECT_EQ(BoardTutorialRules::stagePages(c.stage, c.step, c.giftUnclaimed), c.pages);
    }
}

// While an overlay shows, the kept item wins, even when it is 0 and the stage has an item to
// unlock. Otherwise the kept value is ignored: kept 3 with no unlock item gives 0.
TEST(BoardTutorialRules, DueItemAndWhetherItsTutorialOpens) {
    const struct {
        const char* name;
        bool tutorialShowing;
        int kept;
        int unlockItem;
        bool unlocked;
        int due;
    } cases[] = {
        {"the stage's item", false, 0, 1, false, 1},
        {"already unlocked", false, 0, 1, true, 0},
        {"no item on this stage", false, 3, 0, false, 0},
        {"an overlay keeps the due item", true, 2, 1, false, 2},
        {"an overlay with nothing due", true, 0, 1, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BoardTutorialRules::dueItem(c.tutorialShowing, c.kept, c.unlockItem, c.unlocked), c.due);
    }
    EXPECT_TRUE(BoardTutorialRules::opensItemTutorial(1, 1));
    EXPECT_FALSE(BoardTutorialRules::opensItemTutorial(1, 2));
    // Item numbers 0 and 6 are refused even with the second argument that lets item 1 open.
    EXPECT_FALSE(BoardTutorialRules::opensItemTutorial(0, 1));
    EXPECT_FALSE(BoardTutorialRules::opensItemTutorial(6, 1));
}

}  // namespace
