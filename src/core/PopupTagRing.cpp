/*
 * Searches at most one full turn of the ring.
 */
#include "core/PopupTagRing.h"

int PopupTagRing::take(const std::function<bool(int)>& isHeld) {
    constexpr int kRingSize = kLastTag - kFirstTag + 1;
    int tag = nextPopupTag;
    // From 2000, with 2000 and 1000 held, this stops at 1001.
    for (int tried = 0; tried < kRingSize && isHeld && isHeld(tag); ++tried) tag = after(tag);
    if (isHeld && isHeld(tag)) tag = nextPopupTag;
    nextPopupTag = after(tag);
    return tag;
}
