/*
 * Converts between stage and episode numbers by arithmetic alone, answering 0 or an empty list for
 * numbers out of range.
 */
#include "common/EpisodeLayout.h"

namespace {

bool isEpisode(int episode) {
    return episode >= 1 && episode <= EpisodeLayout::kEpisodeCount;
}

}  // namespace

int EpisodeLayout::firstStage(int episode) {
    if (!isEpisode(episode)) return 0;
    // Episode 3 starts at 20 * 1 + 1 = 21; lastStage ends it at 20 * 2 = 40.
    return episode <= 2 ? 10 * (episode - 1) + 1 : 20 * (episode - 2) + 1;
}

int EpisodeLayout::lastStage(int episode) {
    if (!isEpisode(episode)) return 0;
    return episode <= 2 ? 10 * episode : 20 * (episode - 1);
}

int EpisodeLayout::episodeOf(int stage) {
    if (stage < 1 || stage > kStageCount) return 0;
    // The + 2 accounts for the two short episodes filling stages 1 to 20: stage 21 gives 20 / 20 +
    // 2 = 3.
    return stage <= 20 ? (stage - 1) / 10 + 1 : (stage - 1) / 20 + 2;
}

std::vector<int> EpisodeLayout::jigsawStages(int episode) {
    if (!isEpisode(episode)) return {};
    const int last = lastStage(episode);
    if (episode <= 2) return {last};
    return {last - 10, last};
}
