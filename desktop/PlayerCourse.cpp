/*
 * Works out what the scripted player should do next from its best stage, its pieces and its jigsaw
 * records. It keeps only the number of episodes, so the same arguments give the same answer as
 * long as the config and the records do not change.
 */
#include "desktop/PlayerCourse.h"

#include <algorithm>

#include "core/GameConfig.h"
#include "core/PuzzleStage.h"
#include "jigsawbook/JigsawRules.h"

PlayerCourse::PlayerCourse(int episodes) : episodeCount(std::clamp(episodes, 1, GameConfig::kEpisodeCount)) {}

int PlayerCourse::lastStage() const {
    return GameConfig::getInstance()->getLastStage(episodeCount);
}

int PlayerCourse::nextStage(int bestStage) const {
    // With a last stage of 40, a best of 39 gives 40 and a best of 40 gives 0; a negative best
    // counts as 0 and gives stage 1.
    return bestStage < lastStage() ? std::max(bestStage, 0) + 1 : 0;
}

int PlayerCourse::episodeToPlay(int bestStage) const {
    const int stage = nextStage(bestStage);
    return stage > 0 ? GameConfig::getInstance()->getStageToEpisode(stage) : episodeCount;
}

int PlayerCourse::dueJigsaw(int bestStage, int pieces, const PuzzleRecords& records) const {
    const GameConfig* config = GameConfig::getInstance();
    for (int episode = 1; episode <= episodeCount; ++episode) {
        for (int stage : config->getPuzzleStage(episode)) {
            // Ends the whole search, which relies on the config listing jigsaw stages in ascending
            // order.
            if (stage > bestStage) return 0;
            const std::shared_ptr<PuzzleStage> record = records ? records(stage) : nullptr;
            if (JigsawRules::isCompleted(record.get(), kJigsawStep)) continue;
            if (JigsawRules::isUnlocked(record.get(), kJigsawStep) ||
                pieces >= JigsawRules::pieceCount(kJigsawStep))
                return stage;
        }
    }
    return 0;
}

bool PlayerCourse::isDone(int bestStage, int pieces, const PuzzleRecords& records) const {
    return nextStage(bestStage) == 0 && dueJigsaw(bestStage, pieces, records) == 0;
}
