/*
 * Checks the ring that hands out popup tags 1000 to 2000, skips those still held and then starts
 * over.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/PopupTagRing.h"

namespace {

TEST(PopupTagRing, TagsRunFrom1000To2000ThenStartOver) {
    PopupTagRing ring;
    const auto nothingHeld = [](int) { return false; };
    struct Step {
        int taken;  // tags taken before looking
        int expected;
    };
    // Counts are cumulative on one ring. It has 1001 tags, so 2000 comes after 1000 takes and 1000
    // returns after 1001 and 2002.
    const Step steps[] = {{0, 1000}, {1, 1001}, {1000, 2000}, {1001, 1000}, {1002, 1001}, {2002, 1000}};
    int taken = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.taken);
        for (; taken < step.taken; ++taken) ring.take(nothingHeld);
        EXPECT_EQ(ring.peek(), step.expected);
        EXPECT_EQ(ring.take(nothingHeld), step.expected);
        // Counts the take made in the check above.
        ++taken;
    }
}

TEST(PopupTagRing, HeldTagsArePassedOver) {
    struct Case {
        const char* name;
        int start;  // tags taken freely first
        std::set<int> held;
        int expected;
        int nextAfter;
    };
    const Case cases[] = {
        {"free tag", 0, {}, 1000, 1001},
        {"wrapped onto a popup still open", 1001, {1000}, 1001, 1002},
        {"several open in a row", 1001, {1000, 1001, 1002}, 1003, 1004},
        {"held at the end of the ring wraps", 1000, {2000}, 1000, 1001},
        {"held tag elsewhere does not matter", 0, {1500}, 1000, 1001},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PopupTagRing ring;
        // A null check means no tag is held.
        for (int i = 0; i < c.start; ++i) ring.take(nullptr);
        // After 1001 free takes the ring is back at 1000; with 1000 to 1002 held it moves on to
        // 1003.
        EXPECT_EQ(ring.take([&](int tag) { return c.held.count(tag) > 0; }), c.expected);
        EXPECT_EQ(ring.peek(), c.nextAfter);
    }
}

// The search ends after finding nothing free and hands out the tag that was next anyway, 1001, so
// it cannot loop forever.
TEST(PopupTagRing, EveryTagHeldStillHandsOneOut) {
    PopupTagRing ring;
    ring.take(nullptr);
    EXPECT_EQ(ring.take([](int) { return true; }), 1001);
    EXPECT_EQ(ring.peek(), 1002);
}

TEST(PopupTagRing, RestartGoesBackTo1000) {
    PopupTagRing ring;
    for (int i = 0; i < 5; ++i) ring.take(nullptr);
    ring.restart();
    EXPECT_EQ(ring.take(nullptr), 1000);
}

}  // namespace
