#include "reward/RatePromptRule.h"

#include "core/GameConfig.h"
#include "core/TimerUtil.h"
#include "core/UserInfo.h"
#include "engine/services/Settings.h"
#include "map/EpisodeMain.h"

bool RatePromptRule::isDue(const Facts& facts) {
    if (facts.currentEpisode < kFirstEpisode || !facts.episodeCompleted) return false;
    if (facts.currentEpisode - facts.lastOpenEpisode < kEpisodesBetween) return false;
    return facts.now - facts.ratedAt > kAfterRatingSeconds || facts.now - facts.laterAt > kAfterLaterSeconds;
}

std::string RatePromptRule::laterKey(const std::string& package, const std::string& version) {
    return package + "_" + version;
}

RatePromptRule::Facts RatePromptRule::current() {
    const loom::Settings* settings = loom::Settings::getInstance();
    Facts facts;
    facts.currentEpisode = UserInfo::getInstance()->getCurrentEpisode();
    facts.episodeCompleted = EpisodeMain::m_EpisodeCompleted;
    facts.lastOpenEpisode = settings->getInt(kOpenEpisodeKey, 0);
    facts.ratedAt = settings->getInt64(kRatedKey, 0);
    facts.laterAt = settings->getInt64(laterKey(GameConfig::m_Package, GameConfig::m_Version), 0);
    facts.now = TimerUtil::getInstance()->getCurrentTime();
    return facts;
}
