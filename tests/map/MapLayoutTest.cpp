/*
 * Pins the map's layout arithmetic to exact coordinates. One table runs four screens through the
 * functions that place the background, title, panels and list, covering both orientations with and
 * without insets. A separate test checks positions inside the scrolling list, which depend on pot
 * index and count instead of the screen.
 */
#include <gtest/gtest.h>

#include "map/MapLayout.h"

namespace {

MapLayout::Screen screenOf(int width, int height, int top, int bottom, int side) {
    MapLayout::Screen screen;
    screen.width = width;
    screen.height = height;
    screen.top = top;
    screen.bottom = bottom;
    screen.side = side;
    return screen;
}

TEST(MapLayout, PlacesEveryElementForBothOrientations) {
    struct LayoutCase {
        const char* name;
        MapLayout::Screen screen;
        loom::Vec2 background, title, book, offer, pager, user, option, list;
    };
    // The inset rows use odd sizes so that halving must round down: 641 / 2 gives 320. Insets move
    // edge elements inward, so the book's x goes from 1100 - 58 = 1042 to 1101 - 11 - 58 = 1032
    // and its y from 51 to 51 + 21 = 72. The background stays centred on the full screen, and the
    // list keeps x = 0 despite the side inset.
    const LayoutCase cases[] = {
        {"landscape",
         screenOf(1100, 640, 0, 0, 0),
         {550, 320},
         {550, 522},
         {1042, 51},
         {95, 375},
         {550, 48},
         {0, 603},
         {42, 46},
         {0, 60}},
        {"portrait",
         screenOf(640, 1100, 0, 0, 0),
         {320, 550},
         {320, 750},
         {582, 51},
         {95, 835},
         {320, 48},
         {0, 1063},
         {42, 46},
         {0, 157}},
        {"portrait with insets",
         screenOf(641, 1101, 41, 21, 11),
         {320, 550},
         {320, 731},
         {572, 72},
         {106, 795},
         {320, 69},
         {11, 1023},
         {53, 67},
         {0, 178}},
        {"landscape with insets",
         screenOf(1101, 641, 41, 21, 11),
         {550, 320},
         {550, 502},
         {1032, 72},
         {106, 335},
         {550, 69},
         {11, 563},
         {53, 67},
         {0, 81}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MapLayout::background(c.screen), c.background);
        EXPECT_EQ(MapLayout::title(c.screen), c.title);
        EXPECT_EQ(MapLayout::bookButton(c.screen), c.book);
        EXPECT_EQ(MapLayout::offerPanel(c.screen), c.offer);
        EXPECT_EQ(MapLayout::pagerPanel(c.screen), c.pager);
        EXPECT_EQ(MapLayout::userPanel(c.screen), c.user);
        EXPECT_EQ(MapLayout::optionPanel(c.screen), c.option);
        EXPECT_EQ(MapLayout::stageList(c.screen), c.list);
    }
}

TEST(MapLayout, PortalsSitAQuarterPotInFromTheEnds) {
    EXPECT_EQ(MapLayout::pot(0), loom::Vec2(375, 120));
    EXPECT_EQ(MapLayout::pot(9), loom::Vec2(2625, 120));
    EXPECT_EQ(MapLayout::previousPortal(), loom::Vec2(125, 95));
    // Ten pots make a strip 3000 long, so the next portal at 2875 leaves 125 at the far end,
    // matching the previous portal's x of 125.
    EXPECT_EQ(MapLayout::nextPortal(10), loom::Vec2(2875, 95));
    EXPECT_EQ(MapLayout::contentLength(10), 3000);
    EXPECT_EQ(MapLayout::contentLength(10) - MapLayout::nextPortal(10).x, 125);
}

}  // namespace
