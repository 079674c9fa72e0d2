#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "server/ItemSlot.h"

namespace gkserver {

// A player's counters as the server keeps them. Wands count from `brushSince`, the start of the
// running refill period (-1 while full), by the same rule as the game's.
struct PlayerState {
    // Items 1..5 are the in-stage items; item 10 is the jigsaw pieces (the one-time gift, and in a
    // stage the extra marbles bought there).
    static constexpr int kInStageItems = 5;
    static constexpr int kPieceItem = 10;
    static constexpr int kItemSlots = kPieceItem + 1;
    static bool isItem(int item) { return (item >= 1 && item <= kInStageItems) || item == kPieceItem; }

    int64_t idx = 0;
    std::string userId;
    std::string name;
    bool bot = false;
    int coin = 0;
    int piece = 0;
    int bestStage = 0;
    int puzzle = 0;  // completed jigsaw sizes
    int brush = 0;
    int brushMax = 5;
    int64_t brushSince = -1;
    int membershipType = 0;
    int64_t membershipUntil = 0;
    int totalPayment = 0;
    int brushCount = 0;
    int oneMoreCount = 0;
    int oneMorePayment = 0;
    int rateCount = 0;
    std::array<int, 6> buyCoin{};
    int dailyClaims = 0;
    bool welcomeBack = false;
    int64_t lastSeen = 0;
    std::array<ItemSlot, kItemSlots> items{};
    // The slots as the database holds them, so that saving writes only those that changed.
    std::array<ItemSlot, kItemSlots> storedItems{};
};

}  // namespace gkserver
