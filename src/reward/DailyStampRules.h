#pragma once

#include "engine/core/Types.h"

// The layout and the looks of the seven-day stamp card, apart from any node: where each day's
// card sits, which look a card takes for the day the server says is due, and whether that day is
// one due at all. Used by DailyStamp.
class DailyStampRules {
public:
    static constexpr int kCardCount = 7;
    static constexpr int kCardsInFirstRow = 4;

    enum Look { LOOK_DEFAULT = -1, LOOK_COMPLETED = 0, LOOK_TODAY = 1 };

    // The card of day index + 1, in the popup's content coordinates.
    static loom::Vec2 cardPosition(int index);
    // Any day from 1 is due; past the seventh every card shows stamped and the day is claimed all
    // the same. 0 or less is no day due.
    static bool isDueDay(int day);
    static bool isLastDay(int day) { return day == kCardCount; }
    static Look lookOf(int index, int dueDay);
    // The mascot stands beside the card, or under it on a tall screen.
    static loom::Vec2 mascotPosition(bool landscape);
};
