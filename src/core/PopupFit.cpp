/*
 * Compares the room on each axis with the popup's size; the tighter axis decides.
 */
#include "core/PopupFit.h"

#include <algorithm>

float PopupFit::scaleFor(float width, float height, int contentOffsetY, bool landscape) {
    if (width <= 0 || height <= 0) return 1.0f;
    const float across = landscape ? kLongSide : kShortSide;
    const float along = (landscape ? kShortSide : kLongSide) - static_cast<float>(contentOffsetY);
    // Portrait, 1180 x 1000, offset 50: min(590 / 1180, 1000 / 1000) = 0.5.
    return std::min(across / width, along / height);
}

int PopupFit::shrunkOffset(float scale, int contentOffsetY) {
    return static_cast<int>(scale * static_cast<float>(contentOffsetY));
}
