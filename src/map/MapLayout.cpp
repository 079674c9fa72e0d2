/*
 * Turns a screen's size and insets into positions by integer arithmetic, converting to floats only
 * at the end. current() takes the snapshot that the screen functions work from, while the pot and
 * portal functions depend only on the index or count.
 */
#include "map/MapLayout.h"

#include "core/GameConfig.h"

namespace {
loom::Vec2 at(int x, int y) {
    return loom::Vec2(static_cast<float>(x), static_cast<float>(y));
}
}  // namespace

MapLayout::Screen MapLayout::current() {
    const GameConfig* config = GameConfig::getInstance();
    Screen screen;
    screen.width = config->contentWidth;
    screen.height = config->contentHeight;
    screen.top = config->topInset;
    screen.bottom = config->bottomInset;
    screen.side = config->sideInset;
    return screen;
}

loom::Vec2 MapLayout::background(const Screen& s) {
    return at(s.width / 2, s.height / 2);
}

loom::Vec2 MapLayout::title(const Screen& s) {
    // The inset is halved with truncation: a top of 45 takes off 22 and gives y 500.
    if (s.landscape()) return at(s.width / 2, 522 - s.top / 2);
    return at(s.width / 2, s.height - s.top / 2 - 350);
}

loom::Vec2 MapLayout::bookButton(const Screen& s) {
    return at(s.width - s.side - 58, s.bottom + 51);
}

loom::Vec2 MapLayout::offerPanel(const Screen& s) {
    return at(s.side + 95, s.height - s.top - 265);
}

loom::Vec2 MapLayout::pagerPanel(const Screen& s) {
    return at(s.width / 2, s.bottom + 48);
}

loom::Vec2 MapLayout::userPanel(const Screen& s) {
    return at(s.side, s.height - s.top - 37);
}

loom::Vec2 MapLayout::optionPanel(const Screen& s) {
    return at(s.side + 42, s.bottom + 46);
}

loom::Vec2 MapLayout::stageList(const Screen& s) {
    if (s.landscape()) return at(0, s.bottom + 60);
    // Portrait lifts the list by a seventh of the height, so 1136 gives 162 above the bottom
    // inset.
    return at(0, s.bottom + s.height / 7);
}

loom::Vec2 MapLayout::pot(int index) {
    return at(kFirstPotX + kPotSpacing * index, kPotY);
}

loom::Vec2 MapLayout::previousPortal() {
    return at(kPreviousPortalX, kPortalY);
}

loom::Vec2 MapLayout::nextPortal(int potCount) {
    // The portal takes the place after the last pot: 10 pots give x 2875.
    return at(kFirstPotX + kPotSpacing * potCount, kPortalY);
}

int MapLayout::contentLength(int potCount) {
    // With 10 pots this is 3000, which leaves 125 after the next portal, the same as
    // kPreviousPortalX before the previous one.
    return kListEndMargin + kPotSpacing * potCount;
}
