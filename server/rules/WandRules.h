#pragma once

#include <cstdint>

#include "server/PlayerState.h"

namespace gkserver {

// The server's count of a player's wands, by the game's own refill rule (one every 1800 s up to the
// maximum, counted from the start of the running period): a stage start spends one, a clear gives
// it back, gifts and purchases add, and the count never goes below 0 nor above the maximum.
class WandRules {
public:
    static bool unlimited(const PlayerState& player, int64_t now);
    // The wands that came back since the running period began.
    static void settle(PlayerState& player, int64_t now);
    // One wand for a stage start; false (nothing spent) when none is left. Unlimited wands spend none.
    static bool spend(PlayerState& player, int64_t now);
    // Wands added; the maximum caps them as the game's count does.
    static void give(PlayerState& player, int count, int64_t now);
    // The count the game reports after playing offline, kept within 0 and the maximum.
    static void setCount(PlayerState& player, int count, int64_t now);
    static int membershipLeftSeconds(const PlayerState& player, int64_t now);
};

}  // namespace gkserver
