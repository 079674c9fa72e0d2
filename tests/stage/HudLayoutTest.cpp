/*
 * Checks the pure layout arithmetic of the HUD: a screen's size, banner and insets go in, and the
 * positions of six pieces come out. No scene or fixture is needed, so every expected place is a
 * plain number. One table covers whole screens, and two smaller tests single out the room for the
 * banner and the shift of the landscape column.
 */
#include <gtest/gtest.h>

#include "stage/HudLayout.h"

namespace {

using Vec2 = loom::Vec2;

// The insets default to zero, so a case names only those it is about. A square screen counts as
// portrait.
HudLayout::Screen screen(int width, int height, bool banner, int top = 0, int bottom = 0, int side = 0) {
    HudLayout::Screen s;
    s.width = width;
    s.height = height;
    s.landscape = height < width;
    s.bottomBanner = banner;
    s.topInset = top;
    s.bottomInset = bottom;
    s.sideInset = side;
    return s;
}

TEST(HudLayoutTest, PlacesOnScreens) {
    const struct {
        const char* name;
        HudLayout::Screen screen;
        // The pairs fill Places in the order of its members, the fourth being the toggle.
        // Reordering those members would shift the expected values without a compile error, as
        // they share one type.
        HudLayout::Places expected;
    } cases[] = {
        {"landscape 1100 x 640",
         screen(1100, 640, true),
         {{262, 587}, {92, 586}, {174, 482}, {174, 373}, {42, 46}, {73, 255}}},
        {"wide landscape moves the column right",
         screen(1500, 640, false),
         {{392, 587}, {222, 586}, {304, 482}, {304, 373}, {42, 46}, {203, 255}}},
        {"landscape side inset keeps the column off the edge",
         screen(1100, 640, false, 0, 25, 44),
         {{306, 587}, {136, 586}, {218, 482}, {218, 373}, {86, 71}, {117, 255}}},
        {"portrait with the banner",
         screen(640, 1136, true),
         {{262, 1083}, {92, 1082}, {490, 1082}, {320, 265}, {42, 146}, {220, 150}}},
        {"portrait without the banner",
         screen(640, 1136, false),
         {{262, 1083}, {92, 1082}, {490, 1082}, {320, 165}, {42, 46}, {220, 50}}},
        {"portrait with insets",
         screen(640, 1300, false, 44, 34),
         {{262, 1203}, {92, 1202}, {490, 1202}, {320, 206}, {42, 80}, {220, 84}}},
        {"short portrait: the margin goes below zero, truncated",
         screen(640, 1090, false),
         {{262, 1037}, {92, 1036}, {490, 1036}, {320, 154}, {42, 46}, {220, 50}}},
    };
    // Some numbers traced: the clock stays 53 below the top, 1136 - 53 = 1083, and a top inset of
    // 44 gives 1300 - 53 - 44 = 1203. At 1500 wide the column moves by 130, from 262 to 392, while
    // the option bar stays at 42.
    for (const auto& c : cases) {
        const HudLayout::Places places = HudLayout::placesFor(c.screen);
        EXPECT_EQ(places.clock, c.expected.clock) << c.name;
        EXPECT_EQ(places.label, c.expected.label) << c.name;
        EXPECT_EQ(places.marbles, c.expected.marbles) << c.name;
        EXPECT_EQ(places.toggle, c.expected.toggle) << c.name;
        EXPECT_EQ(places.optionBar, c.expected.optionBar) << c.name;
        EXPECT_EQ(places.itemBar, c.expected.itemBar) << c.name;
    }
}

TEST(HudLayoutTest, BannerRoomLiftsTheToggleByAHundredPoints) {
    // Heights on both sides of the point where the margin turns negative, so the hundred points
    // hold in either case.
    for (int height : {960, 1100, 1136, 1334}) {
        const HudLayout::Places with = HudLayout::placesFor(screen(640, height, true));
        const HudLayout::Places without = HudLayout::placesFor(screen(640, height, false));
        EXPECT_EQ(with.toggle.y - without.toggle.y, 100) << height;
        EXPECT_EQ(with.toggle.x, without.toggle.x) << height;
    }
}

TEST(HudLayoutTest, LandscapeEdge) {
    const struct {
        int width;
        int sideInset;
        int expected;
    } cases[] = {{1100, 0, 0}, {960, 0, 0}, {1136, 0, 11}, {1500, 0, 130}, {1100, 44, 44}, {1500, 200, 200}};
    for (const auto& c : cases)
        EXPECT_EQ(HudLayout::landscapeEdge(c.width, c.sideInset), c.expected)
            << c.width << " " << c.sideInset;
}

}  // namespace
