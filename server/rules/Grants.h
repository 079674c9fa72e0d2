#pragma once

#include <cstdint>

#include "server/PlayerState.h"

namespace gkserver {

// What a reward or a product of a category gives: wands (1), gold (4), items of a kind (5) or
// jigsaw pieces (6); counts are kept in range and never go below 0.
class Grants {
public:
    // False for a category that gives nothing here.
    static bool apply(PlayerState& player, int category, int itemKind, int amount, int64_t now);
    static void addClamped(int& counter, int64_t amount);
};

}  // namespace gkserver
