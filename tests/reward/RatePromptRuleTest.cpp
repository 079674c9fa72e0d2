#include <gtest/gtest.h>

#include "reward/RatePromptRule.h"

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

}  // namespace
