#pragma once

// The rewards and prices of the game's progress that the game and the game server both go by:
// the stage that unlocks each in-stage item (and the gift that comes with it), the seven days of
// the daily stamp, and the pieces a jigsaw size costs.
class RewardTable {
public:
    struct ItemUnlock {
        int itemKind;
        int stage;
    };
    // A day of the daily stamp: an item (category 5) or jigsaw pieces (category 6).
    struct DailyDay {
        int category;
        int itemId;
        int amount;
    };

    static constexpr int kItemUnlockCount = 5;
    static constexpr int kDailyDayCount = 7;
    // What unlocking an in-stage item gives of it, and what the one-time jigsaw-piece gift (item 10) gives.
    static constexpr int kUnlockedItemGift = 2;
    static constexpr int kPieceGift = 100;
    // Pieces added to those found when a jigsaw stage is cleared with some found.
    static constexpr int kJigsawStageClearBonus = 30;

    static const ItemUnlock* itemUnlocks();
    // 0 for a kind without one.
    static int itemUnlockStage(int itemKind);
    // Days 1..7; any other day is day 1.
    static DailyDay dailyDay(int day);
    // 25, 64 or 100 pieces for the sizes (steps) 1, 2 and 3; any other step costs 25.
    static int jigsawUnlockCost(int step);
};
