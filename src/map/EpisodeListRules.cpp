/*
 * Derives the episode cards' figures, places and locks from GameConfig and UserInfo at the time of
 * the call; nothing is cached.
 */
#include "map/EpisodeListRules.h"

#include <algorithm>
#include <vector>

#include "core/GameConfig.h"
#include "core/UserInfo.h"

MapListInfo EpisodeListRules::infoFor(int episode) {
    const GameConfig* config = GameConfig::getInstance();
    const UserInfo* user = UserInfo::getInstance();
    MapListInfo info;
    info.episode = episode;
    const std::vector<int> stages = config->getEpisodeStage(episode);
    if (!stages.empty()) {
        info.firstStage = stages.front();
        info.lastStage = stages.back();
    }
    const std::vector<int> jigsaws = config->getPuzzleStage(episode);
    info.pieceTotal = kSizesPerJigsaw * static_cast<int>(jigsaws.size());
    for (int jigsawStage : jigsaws) {
        const auto record = user->getPuzzleStage(jigsawStage);
        // A jigsaw without a record adds nothing to the owned sizes, though pieceTotal has already
        // counted its three.
        if (!record) continue;
        info.pieceOwned += (record->play1time > 0) + (record->play2time > 0) + (record->play3time > 0);
    }
    return info;
}

int EpisodeListRules::cardTop(int listHeight, int episodeCount, int episode) {
    // Card tops count down from the content's top: with a list height of 500 and four episodes the
    // content is 620 high, and card 3 starts at 620 - 310 = 310.
    return std::max(listHeight, kCardHeight * episodeCount) - kCardHeight * (episode - 1);
}

bool EpisodeListRules::isLocked(int episode) {
    return episode > static_cast<int>(UserInfo::getInstance()->episodes.size());
}

bool EpisodeListRules::opensEpisode(int episode) {
    // The current episode is excluded because its map is the one already chosen.
    return episode >= 1 && !isLocked(episode) && episode != UserInfo::getInstance()->getCurrentEpisode();
}
