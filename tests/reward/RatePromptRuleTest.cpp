#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "core/GameConfig.h"
#include "core/TimerUtil.h"
#include "core/UserEpisode.h"
#include "core/UserInfo.h"
#include "engine/services/Settings.h"
#include "engine/services/WallClock.h"
#include "map/EpisodeMain.h"
#include "reward/RatePromptRule.h"
#include "support/TestEnvironment.h"

namespace {

constexpr int64_t kNow = 4102444800LL;
constexpr int64_t kDay = 86400;

TEST(RatePromptRule, AsksAgainOnlyAfterTwoEpisodesAndEnoughTime) {
    struct DueCase {
        const char* name;
        RatePromptRule::Facts facts;
        bool due;
    };
    const DueCase cases[] = {
        {"never asked, episode 2 completed", {2, true, 0, 0, 0, kNow}, true},
        {"episode 1 completed", {1, true, 0, 0, 0, kNow}, false},
        {"no episode completed on this visit", {3, false, 0, 0, 0, kNow}, false},
        {"asked on episode 3, now episode 4", {4, true, 3, 0, 0, kNow}, false},
        {"asked on episode 3, now episode 5", {5, true, 3, 0, 0, kNow}, true},
        {"rated 29 days ago, later never", {5, true, 3, kNow - 29 * kDay, kNow - 29 * kDay, kNow}, true},
        {"rated and put off 10 days ago", {5, true, 3, kNow - 10 * kDay, kNow - 10 * kDay, kNow}, false},
        {"rated 31 days ago, put off yesterday", {5, true, 3, kNow - 31 * kDay, kNow - kDay, kNow}, true},
        {"rated yesterday, put off 15 days ago", {5, true, 3, kNow - kDay, kNow - 15 * kDay, kNow}, true},
        {"exactly 30 days and 14 days", {5, true, 3, kNow - 30 * kDay, kNow - 14 * kDay, kNow}, false},
    };
    for (const DueCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RatePromptRule::isDue(c.facts), c.due);
    }
}

TEST(RatePromptRule, TheLaterTimeIsKeptPerAppVersion) {
    EXPECT_EQ(RatePromptRule::laterKey("com.kavendrel.glimmerknot", "1.4.2"),
              "com.kavendrel.glimmerknot_1.4.2");
    EXPECT_NE(RatePromptRule::laterKey("p", "1.0"), RatePromptRule::laterKey("p", "1.1"));
}

// The episode and the times come from the settings file, which may hold anything: they are read
// within their ranges, so that a damaged value neither wraps the rule's arithmetic round nor keeps
// the prompt away for good.
TEST(RatePromptRule, StoredValuesBeyondTheirRangeReadAsNone) {
    TestEnvironment env;
    loom::WallClock::setFixedTime({kNow, 0});
    TimerUtil::getInstance()->initTimer();
    UserInfo* user = UserInfo::getInstance();
    user->currentEpisode = UserEpisode::create();
    user->currentEpisode->episode = 4;
    EpisodeMain::m_EpisodeCompleted = true;
    const std::string laterKey = RatePromptRule::laterKey(GameConfig::m_Package, GameConfig::m_Version);
    const struct {
        const char* name;
        int64_t episode, rated, later;
    } cases[] = {
        {"an episode below any", INT_MIN, 0, 0},
        {"times before the clock's first moment", 0, INT64_MIN, INT64_MIN},
        {"all of them", INT64_MIN, INT64_MIN, INT64_MIN},
    };
    loom::Settings* settings = loom::Settings::getInstance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        settings->setInt64(RatePromptRule::kOpenEpisodeKey, c.episode);
        settings->setInt64(RatePromptRule::kRatedKey, c.rated);
        settings->setInt64(laterKey, c.later);
        const RatePromptRule::Facts facts = RatePromptRule::current();
        EXPECT_EQ(facts.lastOpenEpisode, 0);
        EXPECT_EQ(facts.ratedAt, 0);
        EXPECT_EQ(facts.laterAt, 0);
        EXPECT_TRUE(RatePromptRule::isDue(facts));
    }
    EpisodeMain::m_EpisodeCompleted = false;
    UserInfo::destroyInstance();
    loom::WallClock::useSystemTime();
}

}  // namespace
