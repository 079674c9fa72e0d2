/*
 * Works out the HUD positions from screen size and insets alone, with one formula set per
 * orientation. The landscape pieces hang from a shared column edge, apart from the option bar,
 * which keeps to the side inset.
 */
#include "stage/HudLayout.h"

#include <algorithm>

namespace {

loom::Vec2 at(int x, int y) {
    return loom::Vec2(static_cast<float>(x), static_cast<float>(y));
}

HudLayout::Places landscapePlaces(const HudLayout::Screen& s) {
    const int f = HudLayout::landscapeEdge(s.width, s.sideInset);
    HudLayout::Places places;
    places.clock = at(f + 262, s.height - 53);
    places.label = at(f + 92, s.height - 54);
    places.marbles = at(f + 174, s.height - 158);
    places.toggle = at(f + 174, s.height - 267);
    places.optionBar = at(s.sideInset + 42, s.bottomInset + 46);
    places.itemBar = at(f + 73, s.height - 385);
    return places;
}

HudLayout::Places portraitPlaces(const HudLayout::Screen& s) {
    // Height 1500 gives a margin of 100, so the toggle is at y 256, or 356 with the banner. Below
    // 1100 the margin turns negative and lowers the toggle.
    const int margin = (s.height - 1100) / 4;
    const int bannerRoom = s.bottomBanner ? 100 : 0;
    const int top = s.height - s.topInset;
    HudLayout::Places places;
    places.clock = at(262, top - 53);
    places.label = at(92, top - 54);
    places.marbles = at(s.width - 150, top - 54);
    places.toggle = at(s.width / 2, margin + 156 + bannerRoom);
    places.optionBar = at(42, s.bottomInset + 46 + bannerRoom);
    places.itemBar = at(s.width - 420, s.bottomInset + 50 + bannerRoom);
    return places;
}

}  // namespace

int HudLayout::landscapeEdge(int width, int sideInset) {
    // Width 1375 gives 450 - 360 = 90, and 1100 gives 0. Narrower screens go negative, so the side
    // inset takes over.
    return std::max(sideInset, width * 360 / 1100 - 360);
}

HudLayout::Places HudLayout::placesFor(const Screen& screen) {
    return screen.landscape ? landscapePlaces(screen) : portraitPlaces(screen);
}
