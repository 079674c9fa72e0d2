#pragma once

// What one day of the seven-day stamp card gives: an item (kind 5) or jigsaw pieces (kind 6).
// Read by the daily stamp popup.
struct DailyReward {
    int kind = 0;    // product category: 5 item, 6 jigsaw pieces
    int itemId = 0;  // the item kind when kind is 5, else 0
    int amount = 0;
};
