/*
 * Checks how PlayClockRules::advance turns frame times into seconds of play. A call takes the
 * elapsed milliseconds, a carried fraction and the frame's length in seconds, and returns both
 * updated, with a flag for an added second. The caller keeps that state: the loops below feed
 * elapsedMs and carryMs of one tick into the next.
 */
#include <gtest/gtest.h>

#include "stage/PlayClockRules.h"

namespace {

// The tick has to be exceeded: 500 + 500 = 1000 adds nothing, while 990 + 125 = 1115 adds a second
// and leaves 115. Whole milliseconds are compared, since 999 + 0.75 + 0.5 = 1000.25 still adds
// none.
TEST(PlayClockRulesTest, OneFrame) {
    const struct {
        const char* name;
        int elapsedMs;
        double carryMs;
        float dt;
        int expectedMs;
        bool secondAdded;
    } cases[] = {
        {"a short frame piles up", 0, 0, 0.25f, 250, false},
        {"a full second does not yet exceed the tick", 500, 0, 0.5f, 1000, false},
        {"past the tick adds a second", 990, 0, 0.125f, 115, true},
        {"a 2.5 s frame adds only one second", 0, 0, 2.5f, 1500, true},
        {"the rest of it adds the next", 1500, 0, 0.0f, 500, true},
        {"a negative frame counts as none", 400, 0, -1.0f, 400, false},
        {"carried fractions are counted", 999, 0.75, 0.0005f, 1000, false},
    };
    for (const auto& c : cases) {
        const PlayClockRules::Tick tick =
            PlayClockRules::advance(c.elapsedMs, c.carryMs, c.dt, PlayClockRules::kTickMs);
        EXPECT_EQ(tick.elapsedMs, c.expectedMs) << c.name;
        EXPECT_EQ(tick.secondAdded, c.secondAdded) << c.name;
    }
}

// At sixty frames a second, whole milliseconds alone would count 16 of every 16.67.
TEST(PlayClockRulesTest, AMinuteOfFramesIsAMinute) {
    const struct {
        int framesPerSecond;
        int expectedSeconds;
    } cases[] = {{60, 60}, {30, 60}, {50, 60}, {144, 60}};
    for (const auto& c : cases) {
        int elapsed = 0;
        double carry = 0;
        int seconds = 0;
        const float dt = 1.0f / c.framesPerSecond;
        // The one extra frame takes the total past 60000 ms; without it the last second would be
        // reached but not exceeded.
        for (int frame = 0; frame < 60 * c.framesPerSecond + 1; ++frame) {
            const PlayClockRules::Tick tick =
                PlayClockRules::advance(elapsed, carry, dt, PlayClockRules::kTickMs);
            elapsed = tick.elapsedMs;
            carry = tick.carryMs;
            seconds += tick.secondAdded;
        }
        EXPECT_EQ(seconds, c.expectedSeconds) << c.framesPerSecond << " frames a second";
    }
}

TEST(PlayClockRulesTest, ALongFrameCatchesUpOneSecondPerFrame) {
    int elapsed = 0;
    double carry = 0;
    std::vector<bool> added;
    // 4200 ms leaves 3200 after the first frame, then about 2217, 1233 and 250, so the last two
    // frames add nothing.
    for (float dt : {4.2f, 1 / 60.0f, 1 / 60.0f, 1 / 60.0f, 1 / 60.0f, 1 / 60.0f}) {
        const PlayClockRules::Tick tick =
            PlayClockRules::advance(elapsed, carry, dt, PlayClockRules::kTickMs);
        elapsed = tick.elapsedMs;
        carry = tick.carryMs;
        added.push_back(tick.secondAdded);
    }
    EXPECT_EQ(added, (std::vector<bool>{true, true, true, true, false, false}));
}

TEST(PlayClockRulesTest, AFrameOfWeeksDoesNotOverflow) {
    // 3.0e6 s is 3.0e9 ms, above the 2147483647 a 32-bit int can hold.
    const PlayClockRules::Tick tick = PlayClockRules::advance(0, 0, 3.0e6f, PlayClockRules::kTickMs);
    EXPECT_TRUE(tick.secondAdded);
    EXPECT_GT(tick.elapsedMs, 0);
}

}  // namespace
