/*
 * Defines the seasonal offer hook, which is empty until a factory is assigned.
 */
#include "reward/RewardHooks.h"

std::function<BasePopup*(int offerType)> RewardHooks::seasonalOffer;

void RewardHooks::clear() {
    seasonalOffer = nullptr;
}
