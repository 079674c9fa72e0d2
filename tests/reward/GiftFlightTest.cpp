/*
 * Checks the curve along which a claimed gift flies to its counter, and which gift categories fly
 * at all.
 */
#include <gtest/gtest.h>

#include "reward/GiftFlight.h"

namespace {

TEST(GiftFlight, GoldAndPiecesFlyToTheirCounters) {
    struct FlightCase {
        const char* name;
        int category, width, height;
        loom::Vec2 control1, control2, end;
    };
    // The screen's halves are whole numbers with the rest cut off. In the wide case 1101 gives 550
    // and 641 gives 320, and the end (-518, 246) lies 32 in from the left edge and 74 below the
    // top, as on the tall screen.
    const FlightCase cases[] = {
        {"gold on a tall screen", 4, 640, 1136, {-160, -43}, {-288, 31}, {-288, 494}},
        {"pieces on a tall screen", 6, 640, 1136, {-160, -149}, {-288, -22}, {-288, 441}},
        {"gold on a wide screen, halves cut", 4, 1101, 641, {-275, -43}, {-518, 31}, {-518, 246}},
    };
    for (const FlightCase& c : cases) {
        SCOPED_TRACE(c.name);
        const GiftFlight::Path path = GiftFlight::pathFor(c.category, c.width, c.height);
        EXPECT_EQ(path.start, loom::Vec2(96, 105));
        EXPECT_EQ(path.control1, c.control1);
        EXPECT_EQ(path.control2, c.control2);
        EXPECT_EQ(path.end, c.end);
    }
}

TEST(GiftFlight, OnlyGoldAndPiecesFly) {
    // Categories 4 and 6 are the only ones here that fly.
    const struct {
        int category;
        bool flies;
    } cases[] = {{4, true}, {6, true}, {5, false}, {3, false}, {9, false}, {1, false}, {0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.category);
        EXPECT_EQ(GiftFlight::flies(c.category), c.flies);
    }
}

}  // namespace
