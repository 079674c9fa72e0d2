/*
 * Decides from the passed numbers alone and keeps no state, so calls may come in any order.
 */
#include "stage/StageResultRules.h"

std::string StageResultRules::stepBanner(int step) {
    switch (step) {
        case 2:
            return "images/stage/img_awesome.png";
        case 3:
            return "images/stage/img_fantastic.png";
        default:
            return "images/stage/img_wonderful.png";
    }
}

bool StageResultRules::offersNext(int stage, int lastStageOfEpisode, int bestStage) {
    // With best stage 11 and an episode ending at 20, stage 12 offers Next, while a replay of
    // stage 5 does not.
    return stage != 1 && stage != lastStageOfEpisode && stage == bestStage + 1;
}

bool StageResultRules::interstitialDue(int startsCounted, int lastInterstitialStage, int stage) {
    return startsCounted >= kStartsPerInterstitial && lastInterstitialStage < stage;
}

StageResultRules::Wands StageResultRules::wandsAfterClear(int brush, int brushMax, int brushTime,
                                                          int membershipType) {
    if (membershipType != 0) return {brush, brushTime};
    // With a maximum of 5, 3 becomes 4 and keeps its time, 4 becomes 5 with time -1, and 7 comes
    // down to 5.
    const int back = brush < brushMax ? brush + 1 : brushMax;
    // Full again: no refill runs, so the next wand spent starts the clock afresh.
    return {back, back == brushMax ? -1 : brushTime};
}

int StageResultRules::nextStageToOpen(bool episodeCompleted, int stage, int lastStageOfEpisode,
                                      int bestStage) {
    // Unlike in offersNext, the best stage must already include this clear: stage 12 with best 12
    // opens 13.
    if (episodeCompleted || stage == lastStageOfEpisode || stage != bestStage) return 0;
    return stage + 1;
}
