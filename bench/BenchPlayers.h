#pragma once

#include <memory>
#include <vector>

#include "core/GameConfig.h"
#include "core/UserEpisode.h"
#include "core/UserInfo.h"

// A player who cleared every stage up to the middle of the episode and stands on it; the map's
// benchmarks open the map for this player.
inline void playerOn(int episode) {
    UserInfo::destroyInstance();
    UserInfo* user = UserInfo::getInstance();
    const std::vector<int> stages = GameConfig::getInstance()->getEpisodeStage(episode);
    user->bestStage = stages[stages.size() / 2];
    for (int stage = 1; stage <= user->bestStage; ++stage) {
        auto record = std::make_shared<UserStage>();
        record->stage = stage;
        record->star = 3;
        user->stages.push_back(record);
    }
    loom::RefPtr<UserEpisode> current(UserEpisode::create());
    current->episode = episode;
    user->currentEpisode = current;
}
