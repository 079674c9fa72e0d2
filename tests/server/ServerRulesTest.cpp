/*
 * Checks the server's rules on plain values, without a server or a database: the wand refill, the
 * merging of reported records, the parsing of the game's sync texts, the opening of stages and the
 * seasonal calendar. Rules that depend on time take it as an argument, so the results do not
 * depend on the day of the run. Some tests walk a table of cases; others carry one object through
 * several calls, where each step starts from the state the last one left.
 */
#include <gtest/gtest.h>

#include "server/rules/OfferCalendar.h"
#include "server/rules/ProgressRules.h"
#include "server/rules/RecordMerge.h"
#include "server/rules/SyncText.h"
#include "server/rules/WandRules.h"

namespace {

using gkserver::PlayerState;
using gkserver::WandRules;

constexpr int64_t kNow = 1900000000;

PlayerState wands(int brush, int brushMax, int64_t since) {
    PlayerState player;
    player.brush = brush;
    player.brushMax = brushMax;
    player.brushSince = since;
    return player;
}

TEST(WandRules, TheRefillCountsOneWandEvery1800SecondsUpToTheMaximumAsTheGameDoes) {
    constexpr int64_t kFull = -1;
    struct Case {
        const char* name;
        int brush;
        int64_t since;  // start of the running period, kFull for none
        int brushAfter;
        int64_t sinceAfter;
    };
    // Whole periods become wands and the remainder is kept: 3599 seconds give one wand, and the
    // start moves on by 1800 to kNow - 1799. 100000 seconds hold 55 periods, but the count stops
    // at 5 and the clock is cleared. A start in the future is left as it is.
    const Case cases[] = {
        {"full wands run no clock", 5, kFull, 5, kFull},
        {"not a whole period yet", 2, kNow - 1799, 2, kNow - 1799},
        {"one period", 2, kNow - 1800, 3, kNow},
        {"a period and most of the next", 2, kNow - 3599, 3, kNow - 1799},
        {"up to the maximum, not past it", 1, kNow - 100000, 5, kFull},
        {"a clock set back counts no time", 2, kNow + 100, 2, kNow + 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerState player = wands(c.brush, 5, c.since);
        WandRules::settle(player, kNow);
        EXPECT_EQ(player.brush, c.brushAfter);
        EXPECT_EQ(player.brushSince, c.sinceAfter);
    }
}

TEST(WandRules, SpendingGivingAndSettingNeverLeaveTheRange) {
    PlayerState player = wands(1, 5, -1);
    // Ten seconds into a period: the spend below must leave this start alone, or each spend would
    // push the next wand further away.
    player.brushSince = kNow - 10;
    EXPECT_TRUE(WandRules::spend(player, kNow));
    EXPECT_EQ(player.brush, 0);
    EXPECT_EQ(player.brushSince, kNow - 10) << "the running period goes on";
    EXPECT_FALSE(WandRules::spend(player, kNow)) << "no wand, no start";
    EXPECT_EQ(player.brush, 0);

    PlayerState full = wands(5, 5, -1);
    EXPECT_TRUE(WandRules::spend(full, kNow));
    EXPECT_EQ(full.brush, 4);
    EXPECT_EQ(full.brushSince, kNow) << "spending from full starts the refill";

    // 4 + 10 is cut to the maximum of 5, and reaching it stops the refill clock.
    WandRules::give(full, 10, kNow);
    EXPECT_EQ(full.brush, 5);
    EXPECT_EQ(full.brushSince, -1);
    WandRules::give(full, -3, kNow);
    EXPECT_EQ(full.brush, 5) << "a negative gift takes nothing";

    WandRules::setCount(full, -4, kNow);
    EXPECT_EQ(full.brush, 0);
    WandRules::setCount(full, 99, kNow);
    EXPECT_EQ(full.brush, 5);

    // Starts with no wand at all, so the spend can succeed through the membership alone.
    PlayerState unlimited = wands(0, 5, kNow);
    unlimited.membershipType = 3;
    unlimited.membershipUntil = kNow + 60;
    EXPECT_TRUE(WandRules::spend(unlimited, kNow));
    EXPECT_EQ(unlimited.brush, 0) << "unlimited wands spend none";
    EXPECT_EQ(WandRules::membershipLeftSeconds(unlimited, kNow), 60);
    // The end second itself no longer counts: equal to now means over.
    unlimited.membershipUntil = kNow;
    EXPECT_FALSE(WandRules::spend(unlimited, kNow)) << "a membership that ran out is over";
}

TEST(RecordMerge, RecordsOnlyGetBetterAndMergingTwiceIsMergingOnce) {
    struct Case {
        const char* name;
        int held;
        int reported;
        int best;
    };
    // Zero or less stands for no time, so a plain minimum will not do: for 40 and 0 it would give
    // 0 and lose the real time.
    const Case times[] = {
        {"no time yet takes the new one", 0, 50, 50},
        {"a shorter time wins", 60, 50, 50},
        {"a longer one does not", 40, 50, 40},
        {"no time reported keeps the old", 40, 0, 40},
        {"a negative held time is none", -1, 30, 30},
    };
    for (const Case& c : times) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(gkserver::RecordMerge::bestTime(c.held, c.reported), c.best);
    }

    gkserver::StageRecord held;
    held.stage = 4;
    held.plays = {3, 1, 0, 0};
    held.star = 3;
    held.playtime = 70;
    gkserver::StageRecord reported = held;
    // Play counts merge slot by slot by the larger value, not by adding: 3 and 2 give 3. Adding
    // would count the same plays again whenever a report is repeated, and the second merge below
    // would differ from the first.
    reported.plays = {2, 2, 1, 0};
    reported.star = 0;
    reported.playtime = 65;
    const gkserver::StageRecord once = gkserver::RecordMerge::stage(held, reported);
    EXPECT_EQ(once.plays, (std::array<int, 4>{3, 2, 1, 0}));
    EXPECT_EQ(once.star, 3) << "stars never go down";
    EXPECT_EQ(once.playtime, 65);
    const gkserver::StageRecord twice = gkserver::RecordMerge::stage(once, reported);
    EXPECT_EQ(twice.plays, once.plays);
    EXPECT_EQ(twice.playtime, once.playtime);

    gkserver::PuzzleRecord jigsaw;
    jigsaw.unlocked = {true, false, false};
    jigsaw.times = {100, 0, 0};
    gkserver::PuzzleRecord later;
    later.unlocked = {false, true, false};
    later.times = {0, 200, 0};
    const gkserver::PuzzleRecord merged = gkserver::RecordMerge::puzzle(jigsaw, later);
    EXPECT_EQ(merged.unlocked, (std::array<bool, 3>{true, true, false})) << "an unlocked size stays unlocked";
    EXPECT_EQ(merged.times, (std::array<int, 3>{100, 200, 0})) << "a time of 0 never erases a completed size";
}

TEST(SyncText, ReadsTheGamesTextsAndLeavesOutRowsThatCannotBeTheGames) {
    // Rows are joined by && and fields by |: stage, episode, four play counts, stars, time. The
    // first two of these eight rows pass; each of the others breaks one rule and is dropped
    // without spoiling its neighbours.
    const std::vector<gkserver::StageRecord> stages = gkserver::SyncText::stages(
        "1|1|2|1|1|1|3|45&&2|1|1|0|0|0|0|0&&0|1|1|1|1|1|3|10&&701|36|1|1|1|1|3|9&&3|1|1|1|1|3|3"
        "&&4|1|x|1|1|1|3|9&&5|1|1|1|1|1|4|9&&6|1|-1|1|1|1|3|9");
    ASSERT_EQ(stages.size(), 2u) << "stage 0, stage 701, a short row, a letter, 4 stars, a negative count";
    EXPECT_EQ(stages[0].stage, 1);
    EXPECT_EQ(stages[0].plays, (std::array<int, 4>{2, 1, 1, 1}));
    EXPECT_EQ(stages[0].star, 3);
    EXPECT_EQ(stages[0].playtime, 45);
    EXPECT_EQ(stages[1].episode, 1) << "the episode comes from the layout, not the text";
    EXPECT_TRUE(gkserver::SyncText::stages("").empty());

    const std::vector<gkserver::PuzzleRecord> puzzles =
        gkserver::SyncText::puzzles("10|1|1|1|0|2|1|0|300|0|0&&11|1|1|0|0|0|0|0|0|0|0&&20|2|2|0|0|0|0|0|0|0|0");
    ASSERT_EQ(puzzles.size(), 1u) << "stage 11 owns no jigsaw; an unlock of 2 is none of the game's";
    EXPECT_EQ(puzzles[0].unlocked, (std::array<bool, 3>{true, true, false}));
    EXPECT_EQ(puzzles[0].times[0], 300);

    // Eleven entries let the item number be the index: the text's first part fills uses[1] and its
    // tenth uses[10], so no part belongs to entry 0.
    std::array<gkserver::ItemUse, 11> uses;
    ASSERT_TRUE(gkserver::SyncText::itemUse("1|2&&0|0&&0|0&&0|0&&0|0&&0|0&&0|0&&0|0&&0|0&&1|-64", uses));
    EXPECT_TRUE(uses[1].unlocked);
    EXPECT_EQ(uses[1].sum, 2);
    EXPECT_EQ(uses[10].sum, -64) << "item 10 carries a signed change of pieces";
    EXPECT_FALSE(gkserver::SyncText::itemUse("1|0&&0|0", uses)) << "not ten parts";
    EXPECT_FALSE(gkserver::SyncText::itemUse("1|-2&&0|0&&0|0&&0|0&&0|0&&0|0&&0|0&&0|0&&0|0&&0|0", uses))
        << "an item cannot be used a negative number of times";
}

TEST(ProgressRules, StagesEpisodesAndPiecesOpenInOrder) {
    struct Case {
        int bestStage;
        int stage;
        bool open;
    };
    // A stage is open up to one past the best: with a best of 9, stage 10 is open and 11 is not.
    // Stage 0 stays closed although it is not past the best.
    const Case stages[] = {{0, 1, true}, {0, 2, false}, {9, 10, true}, {9, 11, false}, {700, 700, true}, {0, 0, false}};
    for (const Case& c : stages) EXPECT_EQ(gkserver::ProgressRules::isStageOpen(c.bestStage, c.stage), c.open) << c.stage;
    // An episode opens once the stage before its first one is cleared: 10 for episode 2, 20 for
    // episode 3. Even a best stage of 700 opens no episode 37.
    EXPECT_TRUE(gkserver::ProgressRules::isEpisodeOpen(0, 1));
    EXPECT_FALSE(gkserver::ProgressRules::isEpisodeOpen(9, 2));
    EXPECT_TRUE(gkserver::ProgressRules::isEpisodeOpen(10, 2));
    EXPECT_TRUE(gkserver::ProgressRules::isEpisodeOpen(20, 3)) << "episode 2 ends at stage 20";
    EXPECT_FALSE(gkserver::ProgressRules::isEpisodeOpen(700, 37));

    // 5 found pieces plus a bonus of 30. The bonus is not paid by itself: with no piece found the
    // result is 0, and a count of 33 also gives 0 rather than a capped sum.
    EXPECT_EQ(gkserver::ProgressRules::clearPieces(20, 5, true), 35) << "the pieces found and the clear bonus";
    EXPECT_EQ(gkserver::ProgressRules::clearPieces(21, 5, true), 0) << "stage 21 hides no jigsaw";
    EXPECT_EQ(gkserver::ProgressRules::clearPieces(20, 5, false), 0) << "only the first clear";
    EXPECT_EQ(gkserver::ProgressRules::clearPieces(20, 0, true), 0);
    EXPECT_EQ(gkserver::ProgressRules::clearPieces(20, 33, true), 0) << "no play hides that many";
}

TEST(OfferCalendar, SeasonalOffersRunOnTheirDays) {
    struct Case {
        int year;
        int month;
        int day;
        int type;
    };
    // The cases sit at the edges of the windows: 20 to 30 November, December up to the 31st, and
    // 18 to 24 April, which is three days either side of Easter on the 21st.
    const Case cases[] = {
        {2030, 3, 4, 0},   {2030, 11, 19, 0}, {2030, 11, 20, 1}, {2030, 11, 30, 1}, {2030, 12, 1, 0},
        {2030, 12, 18, 2}, {2030, 12, 31, 2}, {2031, 1, 1, 0},   {2030, 4, 18, 4},  {2030, 4, 24, 4},
        {2030, 4, 25, 0},
    };
    int month = 0;
    int day = 0;
    gkserver::OfferCalendar::easter(2030, month, day);
    // Month and day are folded into one number: 4 * 100 + 21 = 421, and 331 below is 31 March.
    EXPECT_EQ(month * 100 + day, 421) << "Easter Sunday 2030 is 21 April";
    gkserver::OfferCalendar::easter(2024, month, day);
    EXPECT_EQ(month * 100 + day, 331);
    for (const Case& c : cases) {
        const int64_t noon = gkserver::OfferCalendar::dayNumber(c.year, c.month, c.day) * 86400 + 12 * 3600;
        const gkserver::OfferCalendar::Offer offer = gkserver::OfferCalendar::at(noon);
        EXPECT_EQ(offer.type, c.type) << c.year << "-" << c.month << "-" << c.day;
        if (c.type != 0) {
            EXPECT_GT(offer.leftSeconds, 0);
        }
    }
    // Noon to midnight is 12 * 3600 = 43200 seconds, so the last day of a window counts in full.
    const int64_t lastNoon = gkserver::OfferCalendar::dayNumber(2030, 12, 31) * 86400 + 12 * 3600;
    EXPECT_EQ(gkserver::OfferCalendar::at(lastNoon).leftSeconds, 12 * 3600) << "until the window's last midnight";
}

}  // namespace
