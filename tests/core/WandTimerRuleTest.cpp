/*
 * Checks how wand and membership figures turn into what the timer shows: unlimited, full or a
 * countdown. One table covers the whole view, the other the seconds left in an 1800 s period.
 */
#include <gtest/gtest.h>

#include "core/WandTimerRule.h"

namespace {

TEST(WandTimerRuleTable, WhatTheWandTimerShows) {
    struct RuleCase {
        const char* name;
        WandTimerRule::Figures figures;  // membership, its seconds, wands, maximum, refill clock
        bool unlimited;
        // Unlimited play wins over a full count, so this is false for 5 of 5 wands with membership
        // time left.
        bool full;
        // Empty when full, with hours for a membership, minutes and seconds for a refill: clock
        // 1799 leaves 1800 - 1799 = 1, so 00:01.
        const char* time;
        bool counting;
    };
    const RuleCase cases[] = {
        {"full", {0, 0, 5, 5, -1}, false, true, "", false},
        {"above the maximum", {0, 0, 7, 5, -1}, false, true, "", false},
        {"a wand just used", {0, 0, 4, 5, 0}, false, false, "30:00", true},
        {"one second to go", {0, 0, 0, 5, 1799}, false, false, "00:01", true},
        {"a clock past the period", {0, 0, 3, 5, 2500}, false, false, "00:00", true},
        {"unlimited while full", {1, 59, 5, 5, -1}, true, false, "00:00:59", true},
        {"unlimited at 99 hours", {2, 99 * 3600, 1, 5, 10}, true, false, "99:00:00", true},
        {"no membership type", {-1, 500, 5, 5, -1}, false, true, "", false},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        const WandTimerRule::View view = WandTimerRule::of(c.figures);
        EXPECT_EQ(view.unlimited, c.unlimited);
        EXPECT_EQ(view.full, c.full);
        EXPECT_EQ(view.timeText, c.time);
        EXPECT_EQ(view.counting, c.counting);
    }
}

// A clock of -1 counts as a whole period still to go, and one past 1800 gives 0 rather than a
// negative number.
TEST(WandTimerRuleTable, SecondsToTheNextWandStayWithinOnePeriod) {
    const int clocks[][2] = {{-1, 1800}, {0, 1800}, {1, 1799}, {1800, 0}, {99999, 0}};
    for (const auto& clock : clocks)
        EXPECT_EQ(WandTimerRule::secondsToNextWand(clock[0]), clock[1]) << clock[0];
}

}  // namespace
