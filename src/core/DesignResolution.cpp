/*
 * Scales the frame so that the side with the larger ratio meets its base length exactly and the
 * other side stretches to keep the frame's aspect; `out` is written only once every check has
 * passed.
 */
#include "core/DesignResolution.h"

#include <algorithm>
#include <cmath>

bool DesignResolution::forFrame(float frameWidth, float frameHeight, DesignResolution* out) {
    if (!out || !std::isfinite(frameWidth) || !std::isfinite(frameHeight)) return false;
    if (frameWidth <= 0 || frameHeight <= 0) return false;
    const float shortSide = std::min(frameWidth, frameHeight);
    const float longSide = std::max(frameWidth, frameHeight);
    const float shortRatio = kShortSide / shortSide;
    const float longRatio = kLongSide / longSide;
    float designShort = kShortSide;
    float designLong = kLongSide;
    // For 720 x 1280 the ratios are 0.889 and 0.859, so the long side becomes 1137.78; 768 x 1024
    // gives 825 x 1100.
    if (shortRatio > longRatio)
        designLong = longSide * shortRatio;
    else
        designShort = shortSide * longRatio;
    if (designLong > kLargestSide) return false;
    out->landscape = frameWidth > frameHeight;
    out->designWidth = out->landscape ? designLong : designShort;
    out->designHeight = out->landscape ? designShort : designLong;
    out->contentWidth = static_cast<int>(out->designWidth);
    out->contentHeight = static_cast<int>(out->designHeight);
    return true;
}
