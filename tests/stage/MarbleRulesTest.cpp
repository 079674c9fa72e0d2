/*
 * Checks the arithmetic behind the marble tray without a panel. One call takes the present count
 * and a change and returns the new count, what to redraw and what to announce. The first test
 * takes single steps, the second feeds each result into the next call.
 */
#include <gtest/gtest.h>

#include "stage/MarbleRules.h"

namespace {

// The broken index equals the new count, so going from 5 to 4 breaks marble 4; -1 means none
// breaks. A gain is capped, 4 + 3 giving 5. Extra paint is announced on reaching one from either
// side, and out of paint only on the step from one to zero.
TEST(MarbleRulesTest, ChangesOfTheStock) {
    const struct {
        const char* name;
        int count;
        int change;
        int expectedCount;
        int broken;
        int whole;
        bool extra;
        bool out;
    } cases[] = {
        {"first wrong cell", 5, -1, 4, 4, 0, false, false},
        {"fourth wrong cell leaves one", 2, -1, 1, 1, 0, true, false},
        {"fifth wrong cell empties the stock", 1, -1, 0, 0, 0, false, true},
        {"a wrong cell with none left changes nothing", 0, -1, 0, -1, 0, false, false},
        {"three bought at none left", 0, 3, 3, -1, 3, false, false},
        {"three bought at one left", 1, 3, 4, -1, 4, false, false},
        {"never more than five", 4, 3, 5, -1, 5, false, false},
        {"one given back at none left", 0, 1, 1, -1, 1, true, false},
        {"one given back when full", 5, 1, 5, -1, 5, false, false},
        {"an unknown change is ignored", 3, -2, 3, -1, 0, false, false},
        {"zero is ignored", 3, 0, 3, -1, 0, false, false},
        {"two is ignored", 3, 2, 3, -1, 0, false, false},
    };
    for (const auto& c : cases) {
        const MarbleRules::Change result = MarbleRules::apply(c.count, c.change);
        EXPECT_EQ(result.count, c.expectedCount) << c.name;
        EXPECT_EQ(result.brokenIndex, c.broken) << c.name;
        EXPECT_EQ(result.wholeCount, c.whole) << c.name;
        EXPECT_EQ(result.extraPaint, c.extra) << c.name;
        EXPECT_EQ(result.outOfPaint, c.out) << c.name;
    }
}

TEST(MarbleRulesTest, RunningDryIsAnnouncedOnceWhateverFollows) {
    int count = MarbleRules::kMarbleCount;
    int outOfPaint = 0;
    int extraPaint = 0;
    // Five wrong cells, three late ones, then a refill and three more wrong cells.
    for (int change : {-1, -1, -1, -1, -1, -1, -1, -1, 3, -1, -1, -1}) {
        // The stock runs 5, 4, 3, 2, 1, 0, stays at 0 for three late cells, then goes 3, 2, 1, 0.
        // One and zero are each reached twice, hence two of both announcements.
        const MarbleRules::Change result = MarbleRules::apply(count, change);
        EXPECT_GE(result.count, 0);
        count = result.count;
        outOfPaint += result.outOfPaint;
        extraPaint += result.extraPaint;
    }
    EXPECT_EQ(count, 0);
    EXPECT_EQ(outOfPaint, 2) << "once per stock that runs dry";
    EXPECT_EQ(extraPaint, 2);
}

}  // namespace
