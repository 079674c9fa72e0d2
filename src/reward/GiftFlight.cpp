/*
 * Computes a flight's Bezier points from the category and screen size.
 */
#include "reward/GiftFlight.h"

namespace {
const int kGoldCategory = 4;
const int kPieceCategory = 6;
const int kGoldDrop = 74;
const int kPieceDrop = 127;
const int kStartX = 96;
const int kStartY = 105;
const int kCounterX = 32;
}  // namespace

bool GiftFlight::flies(int category) {
    return category == kGoldCategory || category == kPieceCategory;
}

int GiftFlight::counterDrop(int category) {
    return category == kPieceCategory ? kPieceDrop : kGoldDrop;
}

GiftFlight::Path GiftFlight::pathFor(int category, int width, int height) {
    const int drop = counterDrop(category);
    // Measured from the screen's centre: for gold on 640 x 960, left is 32 - 320 = -288 and the
    // end's height 480 - 74 = 406.
    const int left = kCounterX - width / 2;
    Path path;
    path.start = loom::Vec2(kStartX, kStartY);
    path.end = loom::Vec2(static_cast<float>(left), static_cast<float>(height / 2 - drop));
    // Gold's control heights, -43 and 31, lie below the start's 105, so the flight dips first.
    path.control1 = loom::Vec2(static_cast<float>(-(width / 4)), static_cast<float>(kStartY - 2 * drop));
    path.control2 = loom::Vec2(static_cast<float>(left), static_cast<float>(kStartY - drop));
    return path;
}
