/*
 * Works out the refilled wands from elapsed seconds, in 64 bits so that a very long absence is
 * capped before it is narrowed to int.
 */
#include "common/WandCatchUp.h"

#include <algorithm>
#include <cstdint>

// After 4000 s with 1 of 5 wands, two periods have passed: 3 wands, and 4000 - 3600 = 400 s into
// the next. With 4 of 5 the maximum caps the count and the time is -1.
WandCatchUp WandCatchUp::after(int64_t awaySeconds, int brush, int brushMax) {
    const int64_t away = std::max<int64_t>(awaySeconds, 0);
    const int64_t periods = away / kRefillSeconds;
    WandCatchUp result;
    result.brush = brush;
    if (away >= kRefillSeconds) {
        result.refilled = true;
        result.brush = static_cast<int>(std::min<int64_t>(brushMax, int64_t(brush) + periods));
    }
    result.brushTime = result.brush == brushMax ? -1 : static_cast<int>(away - periods * kRefillSeconds);
    return result;
}

int64_t WandCatchUp::secondsAway(int64_t since, int64_t now) {
    // This holds exactly when now - since would pass INT64_MAX, and adding a negative since here
    // cannot itself overflow.
    if (since < 0 && now > INT64_MAX + since) return INT64_MAX;
    if (since > 0 && now < INT64_MIN + since) return INT64_MIN;
    return now - since;
}
