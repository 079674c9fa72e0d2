/*
 * Keeps a player's wand count (`brush`) and its refill clock (`brushSince`, -1 when none runs) in
 * step. Changes to the count first settle() the refills due by `now`, then change it, then let
 * keepClock() start or stop the clock.
 */
#include "server/rules/WandRules.h"

#include <algorithm>

#include "common/WandCatchUp.h"

namespace gkserver {

namespace {

// Full wands run no refill; anything below the maximum runs one from `now` unless one runs already.
void keepClock(PlayerState& player, int64_t now) {
    if (player.brush >= player.brushMax) {
        player.brush = player.brushMax;
        player.brushSince = -1;
    } else if (player.brushSince < 0) {
        player.brushSince = now;
    }
}

}  // namespace

bool WandRules::unlimited(const PlayerState& player, int64_t now) {
    return player.membershipType > 0 && player.membershipUntil > now;
}

void WandRules::settle(PlayerState& player, int64_t now) {
    if (player.brushSince < 0 || player.brush >= player.brushMax) {
        keepClock(player, now);
        return;
    }
    const WandCatchUp caughtUp = WandCatchUp::after(WandCatchUp::secondsAway(player.brushSince, now),
                                                    player.brush, player.brushMax);
    // The clock stays as it is, so the time waited so far still counts.
    if (!caughtUp.refilled) return;
    player.brush = caughtUp.brush;
    // Time already spent on the next wand is kept: a brushTime of 90 sets the clock 90 seconds
    // before now.
    player.brushSince = caughtUp.brushTime < 0 ? -1 : now - caughtUp.brushTime;
}

bool WandRules::spend(PlayerState& player, int64_t now) {
    settle(player, now);
    // A running membership takes no wand, even at a count of 0.
    if (unlimited(player, now)) return true;
    if (player.brush <= 0) return false;
    --player.brush;
    keepClock(player, now);
    return true;
}

void WandRules::give(PlayerState& player, int count, int64_t now) {
    settle(player, now);
    // A negative count gives nothing, and the 64-bit sum cannot overflow before it is cut to the
    // maximum.
    const int64_t wands = int64_t(player.brush) + std::max(count, 0);
    player.brush = static_cast<int>(std::min<int64_t>(wands, player.brushMax));
    keepClock(player, now);
}

void WandRules::setCount(PlayerState& player, int count, int64_t now) {
    settle(player, now);
    player.brush = std::clamp(count, 0, player.brushMax);
    keepClock(player, now);
}

int WandRules::membershipLeftSeconds(const PlayerState& player, int64_t now) {
    if (!unlimited(player, now)) return 0;
    // unlimited() has made sure the difference is above 0; the cap makes it fit an int.
    return static_cast<int>(std::min<int64_t>(player.membershipUntil - now, INT32_MAX));
}

}  // namespace gkserver
