/*
 * Checks the rules applied at the end of a stage with tables of plain values, without a scene or a
 * fixture. Several of them weigh the stage played against the last stage of its episode and the
 * best stage so far. Whether that best stage already counts the present clear differs between the
 * rules, so the numbers of one table do not carry over to another.
 */
#include <gtest/gtest.h>

#include "stage/StageResultRules.h"

namespace {

TEST(StageResultRules, StepBannerByStep) {
    // Steps 0 and 7 have no banner of their own and fall back to the one of step 1.
    const std::pair<int, const char*> banners[] = {{1, "images/stage/img_wonderful.png"},
                                                   {2, "images/stage/img_awesome.png"},
                                                   {3, "images/stage/img_fantastic.png"},
                                                   {0, "images/stage/img_wonderful.png"},
                                                   {7, "images/stage/img_wonderful.png"}};
    for (const auto& [step, picture] : banners)
        EXPECT_EQ(StageResultRules::stepBanner(step), picture) << step;
}

TEST(StageResultRules, NextIsOfferedOnTheNewestStageOfAnEpisode) {
    struct NextCase {
        const char* name;
        int stage, lastStage, bestStage;
        bool next;
    };
    // The best stage is taken before this clear is counted: 14 is the newest while the best is 13,
    // and no longer once it is 14. Stage 1 gets no Next although it follows best 0, and stage 20
    // of 20 has nothing after it.
    const NextCase cases[] = {
        {"newest stage 14", 14, 20, 13, true},
        {"older stage replayed", 12, 20, 13, false},
        {"newest already counted", 14, 20, 14, false},
        {"first stage", 1, 10, 0, false},
        {"last stage of the episode", 20, 20, 19, false},
        {"second stage", 2, 10, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StageResultRules::offersNext(c.stage, c.lastStage, c.bestStage), c.next);
        EXPECT_EQ(StageResultRules::firstButtonKey(c.stage, c.lastStage, c.bestStage),
                  c.next ? "common_button_next" : "common_button_good");
    }
}

TEST(StageResultRules, InterstitialAfterTwoStartsOnAStageAboveTheLastOne) {
    struct AdCase {
        int starts, lastAdStage, stage;
        bool due;
    };
    // Both conditions must hold: at least two starts, and a stage strictly above the last one with
    // an ad. With two starts, last 0 and stage 5 is due, but last 5 and stage 5 is not.
    const AdCase cases[] = {{2, 0, 5, true},  {3, 4, 5, true},  {1, 0, 5, false},
                            {0, 0, 5, false}, {2, 5, 5, false}, {2, 9, 5, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.starts) + " starts, last " + std::to_string(c.lastAdStage));
        EXPECT_EQ(StageResultRules::interstitialDue(c.starts, c.lastAdStage, c.stage), c.due);
    }
}

TEST(StageResultRules, ClearGivesTheStartsWandBack) {
    struct WandCase {
        const char* name;
        int brush, brushMax, brushTime, membership;
        int brushAfter, timeAfter;
    };
    // One wand comes back, up to the maximum. Three of five becomes four and the timer stays at
    // 400; four of five becomes five and the timer goes to -1. With a membership both values stay
    // as they were.
    const WandCase cases[] = {
        // Full again, the refill stops: the next wand spent starts it from 0.
        {"full", 5, 5, -1, 0, 5, -1},          {"three of five", 3, 5, 400, 0, 4, 400},
        {"four of five", 4, 5, 400, 0, 5, -1}, {"none of five", 0, 5, 10, 0, 1, 10},
        {"unlimited", 3, 5, 400, 1, 3, 400},   {"raised maximum", 6, 7, 5, 0, 7, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto wands = StageResultRules::wandsAfterClear(c.brush, c.brushMax, c.brushTime, c.membership);
        EXPECT_EQ(wands.brush, c.brushAfter);
        EXPECT_EQ(wands.brushTime, c.timeAfter);
    }
}

TEST(StageResultRules, MapOpensTheFollowingStageOnlyAfterTheNewestOne) {
    struct OpenCase {
        const char* name;
        bool episodeCompleted;
        int stage, lastStage, bestStage;
        int next;
    };
    // Here the best stage already includes the clear, unlike for the Next button: 14 with best 14
    // opens 15. A result of 0 means there is no stage to open.
    const OpenCase cases[] = {
        {"newest cleared", false, 14, 20, 14, 15},
        {"older replayed", false, 12, 20, 14, 0},
        {"last of the episode", false, 20, 20, 20, 0},
        {"episode completed", true, 14, 20, 14, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StageResultRules::nextStageToOpen(c.episodeCompleted, c.stage, c.lastStage, c.bestStage),
                  c.next);
    }
}

TEST(StageResultRules, OfflineEpisodeCompletionAndPiecesAndDoneSteps) {
    EXPECT_TRUE(StageResultRules::episodeCompletedOffline(20, 20, false));
    EXPECT_FALSE(StageResultRules::episodeCompletedOffline(20, 20, true));
    EXPECT_FALSE(StageResultRules::episodeCompletedOffline(19, 20, false));

    // Both arguments count: 20 keeps its pieces with 3 but not with 0, and 21 does not keep them
    // even with 3.
    EXPECT_TRUE(StageResultRules::keepsPieces(20, 3));
    EXPECT_FALSE(StageResultRules::keepsPieces(20, 0));
    EXPECT_FALSE(StageResultRules::keepsPieces(21, 3));

    // At step 3 tiles 1 and 2 are done, while the current tile 3 is not. Tiles count from 1, hence
    // the index tile - 1.
    const bool doneAtStep3[] = {true, true, false, false};
    for (int tile = 1; tile <= 4; ++tile)
        EXPECT_EQ(StageResultRules::stepDone(tile, 3), doneAtStep3[tile - 1]);
}

}  // namespace
