#pragma once

#include <functional>

class BasePopup;

// Where the screens of other parts of the game that the map's popup sequence opens plug in. Each
// screen's code registers its factory here; without one, or when it makes nothing, the sequence
// skips that step and goes on.
class RewardHooks {
public:
    // The seasonal offer popup of an offer type (1 Black Friday, 2 Christmas, 4 Easter).
    static std::function<BasePopup*(int offerType)> seasonalOffer;

    static void clear();
};
