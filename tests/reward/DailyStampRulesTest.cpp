/*
 * Checks the rules behind the daily stamp card as plain functions, without a scene or a network:
 * where the cards lie, how a card looks for a given due day, which days count as due and where the
 * mascot stands. Card indexes start at 0 and days at 1.
 */
#include <gtest/gtest.h>

#include <vector>

#include "reward/DailyStampRules.h"

namespace {

TEST(DailyStampRules, LaysTheDaysOutInTwoRows) {
    // Cards are 130 apart in both directions, four in the upper row and three centred in the lower
    // one.
    const loom::Vec2 expected[] = {{-194, 44},  {-64, 44}, {66, 44},  {196, 44},
                                   {-130, -86}, {0, -86},  {130, -86}};
    for (int index = 0; index < DailyStampRules::kCardCount; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(DailyStampRules::cardPosition(index), expected[index]);
    }
}

TEST(DailyStampRules, StampsTheEarlierDaysAndToday) {
    using L = DailyStampRules::Look;
    struct LookCase {
        int dueDay;
        std::vector<L> looks;
    };
    const L D = L::LOOK_DEFAULT, C = L::LOOK_COMPLETED, T = L::LOOK_TODAY;
    const LookCase cases[] = {
        {1, {T, D, D, D, D, D, D}},
        {4, {C, C, C, T, D, D, D}},
        {7, {C, C, C, C, C, C, T}},
        // Past the last card every day shows stamped and none is today.
        {8, {C, C, C, C, C, C, C}},
        {9, {C, C, C, C, C, C, C}},
        // No day due stamps nothing.
        {0, {D, D, D, D, D, D, D}},
        {-2, {D, D, D, D, D, D, D}},
    };
    for (const LookCase& c : cases) {
        SCOPED_TRACE(c.dueDay);
        std::vector<L> looks;
        for (int index = 0; index < DailyStampRules::kCardCount; ++index)
            looks.push_back(DailyStampRules::lookOf(index, c.dueDay));
        EXPECT_EQ(looks, c.looks);
    }
}

TEST(DailyStampRules, KnowsWhichDaysAreDue) {
    // Day 7 is both due and last. Days 8 and 9 are still due but not last, so the last day is an
    // exact match and not a limit.
    const struct {
        int day;
        bool due;
        bool last;
    } cases[] = {{0, false, false}, {1, true, false}, {6, true, false},  {7, true, true},
                 {8, true, false},  {9, true, false}, {-1, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day);
        EXPECT_EQ(DailyStampRules::isDueDay(c.day), c.due);
        EXPECT_EQ(DailyStampRules::isLastDay(c.day), c.last);
    }
}

TEST(DailyStampRules, TheMascotMovesUnderTheCardOnATallScreen) {
    // The flag is true for a wide screen and false for a tall one.
    EXPECT_EQ(DailyStampRules::mascotPosition(true), loom::Vec2(-322, -127));
    EXPECT_EQ(DailyStampRules::mascotPosition(false), loom::Vec2(4, -462));
}

}  // namespace
