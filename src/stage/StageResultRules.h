#pragma once

#include <string>

// The rules of the stage result cards without any screen: which banner a step shows, whether the
// cleared card offers Next, when the stage interstitial is due, the wand a clear gives back, the
// stage the map opens by itself, the episode finished offline, and which failed-card tiles count
// as done. Used by StepClear, StageComplete and StageFailed.
class StageResultRules {
public:
    // Starts counted since the last interstitial before another one may play.
    static constexpr int kStartsPerInterstitial = 2;

    static std::string stepBanner(int step);

    // Next (rather than Good) on the newest stage, unless it is the first stage or the last of the
    // episode. `bestStage` is the player's highest cleared stage before this clear.
    static bool offersNext(int stage, int lastStageOfEpisode, int bestStage);
    static std::string firstButtonKey(int stage, int lastStageOfEpisode, int bestStage) {
        return offersNext(stage, lastStageOfEpisode, bestStage) ? "common_button_next" : "common_button_good";
    }

    // Two starts counted, and a stage above the one the last interstitial followed.
    static bool interstitialDue(int startsCounted, int lastInterstitialStage, int stage);

    // Jigsaw pieces count on jigsaw stages only, and only when some were found.
    static bool keepsPieces(int stage, int pieceCount) { return pieceCount > 0 && stage % 10 == 0; }

    // The wand a clear gives back: one more up to the maximum. Unlimited wands change nothing.
    struct Wands {
        int brush;
        int brushTime;
    };
    static Wands wandsAfterClear(int brush, int brushMax, int brushTime, int membershipType);

    // The stage the map opens by itself after Next or Share: the following one when the newest
    // stage was cleared and the episode goes on; 0 for none.
    static int nextStageToOpen(bool episodeCompleted, int stage, int lastStageOfEpisode, int bestStage);

    // Offline, clearing the episode's last stage for the first time finishes the episode.
    static bool episodeCompletedOffline(int stage, int lastStageOfEpisode, bool clearedBefore) {
        return stage == lastStageOfEpisode && !clearedBefore;
    }

    // On the failed card, the steps before the one being played are done.
    static bool stepDone(int tileStep, int currentStep) { return tileStep < currentStep; }
};
