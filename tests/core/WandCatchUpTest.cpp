/*
 * Checks the arithmetic that gives wands back for time spent away, one per 1800 s period, and the
 * subtraction that yields that time. Both tests loop over a table, with SCOPED_TRACE naming the
 * failing row, and their inputs reach the limits of int64_t.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "common/WandCatchUp.h"

namespace {

TEST(WandCatchUp, OneWandComesBackPerPeriodAwayUpToTheMaximum) {
    struct Case {
        const char* name;
        int64_t away;
        int brush, brushMax;
        // True once a whole period has passed, even if the count can't rise: 100000 s away with 5
        // of 5 still gives true.
        bool refilled;
        // Seconds into the period under way, or -1 at the maximum. 3700 s from 1 wand: two periods
        // give 3 wands and leave 3700 - 3600 = 100.
        int brushAfter, brushTimeAfter;
    };
    const Case cases[] = {
        {"3 h away, period begun 10 min before leaving", 11400, 2, 5, true, 5, -1},
        {"20 min away, period begun 5 min before leaving", 1500, 2, 5, false, 2, 1500},
        {"just under one period", 1799, 2, 5, false, 2, 1799},
        {"exactly one period", 1800, 2, 5, true, 3, 0},
        {"two periods and a bit", 3700, 1, 5, true, 3, 100},
        {"3599 s with 2 of 5", 3599, 2, 5, true, 3, 1799},
        {"full, a minute away", 60, 5, 5, false, 5, -1},
        {"full, long away", 100000, 5, 5, true, 5, -1},
        {"reaching a raised maximum", 5400, 4, 7, true, 7, -1},
        {"no time away", 0, 3, 5, false, 3, 0},
        {"a clock set back", -500, 3, 5, false, 3, 0},
        {"a clock set far back", -4000, 3, 5, false, 3, 0},
        {"never stored: the start of time", 1700000000, 0, 5, true, 5, -1},
        {"the longest time there is", INT64_MAX, 0, 5, true, 5, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WandCatchUp result = WandCatchUp::after(c.away, c.brush, c.brushMax);
        EXPECT_EQ(result.refilled, c.refilled);
        EXPECT_EQ(result.brush, c.brushAfter);
        EXPECT_EQ(result.brushTime, c.brushTimeAfter);
    }
}

// Differences beyond int64_t stop at its limits: 1700000000 - INT64_MIN gives INT64_MAX, where a
// plain signed subtraction would overflow, which is undefined.
TEST(WandCatchUp, TimeAwayStaysInRangeForAnyStoredStart) {
    const struct {
        int64_t since, now, away;
    } cases[] = {
        {1000, 4000, 3000},          {5000, 4000, -1000},
        {0, 1700000000, 1700000000}, {INT64_MIN, 1700000000, INT64_MAX},
        {INT64_MAX, -10, INT64_MIN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.since) + " to " + std::to_string(c.now));
        EXPECT_EQ(WandCatchUp::secondsAway(c.since, c.now), c.away);
    }
}

}  // namespace
