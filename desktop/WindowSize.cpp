/*
 * Picks the window's size in three steps: a starting size, an optional quarter turn, then a shrink
 * to the screen that applies only to the default size.
 */
#include "desktop/WindowSize.h"

#include <algorithm>
#include <cmath>
#include <utility>

WindowSize WindowSize::choose(int askedWidth, int askedHeight, bool landscape, int screenWidth,
                              int screenHeight) {
    WindowSize size;
    const bool asked = askedWidth > 0 && askedHeight > 0;
    size.width = asked ? askedWidth : kPhoneShort;
    size.height = asked ? askedHeight : kPhoneLong;
    if (landscape && size.width < size.height) std::swap(size.width, size.height);
    if (asked || screenWidth <= 0 || screenHeight <= 0) return size;
    // The tighter axis decides: 640 x 1136 on a 1920 x 1080 screen gives min(3.0, 1016 / 1136 =
    // 0.894), so the width becomes 572.
    const double room =
        std::min(double(screenWidth) / size.width, double(screenHeight - kFrameRoom) / size.height);
    if (room >= 1.0 || room <= 0.0) return size;
    size.width = std::max(1, int(std::floor(size.width * room)));
    size.height = std::max(1, int(std::floor(size.height * room)));
    return size;
}
