/*
 * Decides from plain facts whether the rating prompt is due, and collects those facts separately,
 * so the decision itself reads no settings or clock.
 */
#include "reward/RatePromptRule.h"

#include "core/GameConfig.h"
#include "core/GameRanges.h"
#include "core/TimerUtil.h"
#include "core/UserInfo.h"
#include "foundation/StoredNumber.h"
#include "map/EpisodeMain.h"

bool RatePromptRule::isDue(const Facts& facts) {
    if (facts.currentEpisode < kFirstEpisode || !facts.episodeCompleted) return false;
    // A prompt opened at episode 4 blocks episode 5 (5 - 4 = 1) and lets 6 past this check; with
    // nothing stored, the default 0 lets episode 2 past.
    if (facts.currentEpisode - facts.lastOpenEpisode < kEpisodesBetween) return false;
    return facts.now - facts.ratedAt > kAfterRatingSeconds || facts.now - facts.laterAt > kAfterLaterSeconds;
}

std::string RatePromptRule::laterKey(const std::string& package, const std::string& version) {
    return package + "_" + version;
}

RatePromptRule::Facts RatePromptRule::current() {
    Facts facts;
    facts.currentEpisode = UserInfo::getInstance()->getCurrentEpisode();
    facts.episodeCompleted = EpisodeMain::m_EpisodeCompleted;
    facts.lastOpenEpisode = StoredNumber::read(kOpenEpisodeKey, 0, GameRanges::kEpisode);
    facts.ratedAt = StoredNumber::read64(kRatedKey, 0, GameRanges::kMoment);
    // Built with the same laterKey call as RatePopup's write, so both meet at one setting.
    facts.laterAt =
        StoredNumber::read64(laterKey(GameConfig::m_Package, GameConfig::m_Version), 0, GameRanges::kMoment);
    facts.now = TimerUtil::getInstance()->getCurrentTime();
    return facts;
}
