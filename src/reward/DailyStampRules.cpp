/*
 * Works out places and looks by plain arithmetic, keeping no state between calls.
 */
#include "reward/DailyStampRules.h"

namespace {
const int kCardSpacing = 130;
const int kFirstRowLeft = -194;
const int kSecondRowLeft = -130;
const int kFirstRowY = 44;
}  // namespace

loom::Vec2 DailyStampRules::cardPosition(int index) {
    // Index 5 is column 1 of row 1: x = 130 - 130 = 0, y = 44 - 130 = -86.
    const int column = index % kCardsInFirstRow;
    const int row = index / kCardsInFirstRow;
    const int left = index < kCardsInFirstRow ? kFirstRowLeft : kSecondRowLeft;
    return loom::Vec2(static_cast<float>(kCardSpacing * column + left),
                      static_cast<float>(kFirstRowY - kCardSpacing * row));
}

bool DailyStampRules::isDueDay(int day) {
    return day >= 1;
}

DailyStampRules::Look DailyStampRules::lookOf(int index, int dueDay) {
    if (!isDueDay(dueDay)) return LOOK_DEFAULT;
    // Indexes count from 0, days from 1: with day 3 due, 0 and 1 are completed.
    if (index < dueDay - 1) return LOOK_COMPLETED;
    if (index == dueDay - 1) return LOOK_TODAY;
    return LOOK_DEFAULT;
}

loom::Vec2 DailyStampRules::mascotPosition(bool landscape) {
    return landscape ? loom::Vec2(-322, -127) : loom::Vec2(4, -462);
}
