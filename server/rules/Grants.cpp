/*
 * Adds a reward to a PlayerState by its category. Wands go through WandRules, which also keeps
 * their refill clock; the other counters go through addClamped.
 */
#include "server/rules/Grants.h"

#include <algorithm>
#include <climits>

#include "server/rules/WandRules.h"

namespace gkserver {

void Grants::addClamped(int& counter, int64_t amount) {
    // Adding in 64 bits keeps two ints from overflowing before the clamp: 50 coins and -80 give 0.
    counter = static_cast<int>(std::clamp<int64_t>(int64_t(counter) + amount, 0, INT_MAX));
}

bool Grants::apply(PlayerState& player, int category, int itemKind, int amount, int64_t now) {
    switch (category) {
        case 1:
            WandRules::give(player, amount, now);
            return true;
        case 4:
            addClamped(player.coin, amount);
            return true;
        case 5:
            // Checked before `items` is indexed; a refused kind changes nothing.
            if (itemKind < 1 || itemKind > 5) return false;
            addClamped(player.items[itemKind].count, amount);
            return true;
        case 6:
            addClamped(player.piece, amount);
            return true;
        default:
            return false;
    }
}

}  // namespace gkserver
