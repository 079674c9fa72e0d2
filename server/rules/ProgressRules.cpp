/*
 * Answers from the best stage cleared what a player may enter, and how many pieces a clear is
 * worth. The functions keep no state.
 */
#include "server/rules/ProgressRules.h"

#include "common/EpisodeLayout.h"
#include "common/RewardTable.h"

namespace gkserver {

bool ProgressRules::isStage(int stage) {
    return stage >= 1 && stage <= EpisodeLayout::kStageCount;
}

bool ProgressRules::isStageOpen(int bestStage, int stage) {
    // With nothing cleared, bestStage 0 opens stage 1.
    return isStage(stage) && stage <= bestStage + 1;
}

bool ProgressRules::isEpisodeOpen(int bestStage, int episode) {
    if (episode == 1) return true;
    return EpisodeLayout::firstStage(episode) != 0 && bestStage >= EpisodeLayout::lastStage(episode - 1);
}

int ProgressRules::clearPieces(int stage, int piecesFound, bool firstClear) {
    if (!firstClear || !EpisodeLayout::isJigsawStage(stage)) return 0;
    // A count out of range is not cut to the limit: 33 brings 0, without the bonus.
    if (piecesFound < 1 || piecesFound > kMostPiecesFound) return 0;
    return piecesFound + RewardTable::kJigsawStageClearBonus;
}

}  // namespace gkserver
