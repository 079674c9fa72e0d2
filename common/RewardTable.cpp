/*
 * Keeps the reward tables as constants private to this file and answers lookups from them, with a
 * fixed fallback for an argument they do not cover.
 */
#include "common/RewardTable.h"

namespace {

const RewardTable::ItemUnlock kItemUnlocks[RewardTable::kItemUnlockCount] = {
    {1, 5}, {2, 8}, {3, 11}, {4, 13}, {5, 15}};

const RewardTable::DailyDay kDailyDays[RewardTable::kDailyDayCount] = {
    {5, 1, 1}, {5, 2, 1}, {5, 3, 1}, {6, 0, 20}, {5, 4, 1}, {5, 5, 1}, {6, 0, 50},
};

}  // namespace

const RewardTable::ItemUnlock* RewardTable::itemUnlocks() {
    return kItemUnlocks;
}

int RewardTable::itemUnlockStage(int itemKind) {
    for (const ItemUnlock& unlock : kItemUnlocks)
        if (unlock.itemKind == itemKind) return unlock.stage;
    return 0;
}

RewardTable::DailyDay RewardTable::dailyDay(int day) {
    // Days count from 1 and the array from 0: day 4 reads entry 3, 20 pieces, while 0 or 8 falls
    // back to the first entry.
    return day >= 1 && day <= kDailyDayCount ? kDailyDays[day - 1] : kDailyDays[0];
}

int RewardTable::jigsawUnlockCost(int step) {
    if (step == 2) return 64;
    if (step == 3) return 100;
    return 25;
}
