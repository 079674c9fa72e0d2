#pragma once

#include <cstdint>

// The wands that came back while the app was away from the screen: one per 1800 s since the
// running refill period began, up to the maximum, and how far the next period has run. Pure
// rule; the application object applies it when the app returns to the foreground, and the game
// server counts its own wands by it.
class WandCatchUp {
public:
    static constexpr int kRefillSeconds = 1800;

    // `awaySeconds`: now minus the stored start of the refill period. A clock set back gives a
    // negative time away, which counts as none.
    static WandCatchUp after(int64_t awaySeconds, int brush, int brushMax);
    // now - since, kept in range: a start from the far past (a damaged setting) counts as the
    // longest time there is instead of overflowing.
    static int64_t secondsAway(int64_t since, int64_t now);

    // At least one whole period passed, so the count is set again (it may not change when full).
    bool refilled = false;
    int brush = 0;
    // Seconds into the running period; -1 when the wands are at their maximum.
    int brushTime = -1;
};
