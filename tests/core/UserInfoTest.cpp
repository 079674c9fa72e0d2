/*
 * Exercises the player singleton `UserInfo` under a frozen clock: stored settings, wand refills,
 * coin packs, friend lists, item unlocks and episode records. For each test the fixture rebuilds
 * the singleton, and the test then writes its public fields or the settings, calls one method and
 * compares the result. Most tests walk a table of cases on one shared instance, so a loop must set
 * again whatever state an earlier case could have changed. Tests about stored values go through
 * `loom::Settings`, either by recreating the singleton or by reloading the settings.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/TimerUtil.h"
#include "core/UserInfo.h"
#include "engine/services/WallClock.h"
#include "support/TestEnvironment.h"

namespace {

// Far past 2038, so every stored second needs 64 bits.
const int64_t kNow = 4102444800LL;

class UserInfoTest : public ::testing::Test {
protected:
    // The order matters: the old instance goes first, then the clock is frozen, and only then are
    // the timer and the new instance set up, so both start from `kNow`. A leftover instance would
    // carry fields from an earlier test into this one.
    void SetUp() override {
        UserInfo::destroyInstance();
        loom::WallClock::setFixedTime({kNow, 0});
        TimerUtil::getInstance()->initTimer();
        user = UserInfo::getInstance();
    }
    // The singleton is destroyed while the clock is still fixed and `env` is still alive, because
    // GoogleTest runs TearDown before it destroys the fixture's members.
    void TearDown() override {
        UserInfo::destroyInstance();
        loom::WallClock::useSystemTime();
    }

    // Appends without sorting or looking for an existing record, so a test can build duplicates
    // and decides itself which record comes last.
    void addStage(int stage, int star) {
        auto record = std::make_shared<UserStage>();
        record->stage = stage;
        record->star = star;
        user->stages.push_back(record);
    }

    // Keys start at "0", so on an empty list a friend's key equals its position, which lets the
    // list tests predict results by counting.
    void addFriends(int count) {
        for (int i = 0; i < count; ++i) {
            FriendInfo info;
            info.A = std::to_string(i);
            info.C = "friend " + std::to_string(i);
            user->friends.push_back(info);
        }
    }

    // Reduces a list to its keys in their original order, so one comparison checks membership,
    // order and length together.
    static std::vector<std::string> indexesOf(const std::vector<FriendInfo>& list) {
        std::vector<std::string> indexes;
        for (const FriendInfo& info : list) indexes.push_back(info.A);
        return indexes;
    }

    TestEnvironment env;
    // Borrowed from the singleton, not owned. It dangles after `destroyInstance()`, so a test that
    // recreates the singleton must fetch it again.
    UserInfo* user = nullptr;
};

// A `brushTime` of -1 goes with full wands, meaning no refill is running. With no current episode
// the getter still answers 1, so callers get a usable episode number instead of a null case.
TEST_F(UserInfoTest, ANewPlayerHasFullWandsAndNothingElse) {
    EXPECT_TRUE(user->isGuest);
    EXPECT_FALSE(user->isNewUser);
    EXPECT_EQ(user->brushMax, 5);
    EXPECT_EQ(user->brush, 5);
    EXPECT_EQ(user->brushTime, -1);
    EXPECT_EQ(user->coin, 100);
    EXPECT_EQ(user->bestStage, 0);
    EXPECT_EQ(user->currentEpisode, nullptr);
    EXPECT_EQ(user->getCurrentEpisode(), 1);
    EXPECT_EQ(user->getBestBuyCoin(), 0);
    ASSERT_EQ(user->items.size(), 11u);
    for (const auto& item : user->items) {
        EXPECT_EQ(item->count, 0);
        EXPECT_FALSE(item->unlock);
    }
    EXPECT_TRUE(user->isGetPuzzleGift());
}

TEST_F(UserInfoTest, ItemSlotsComeFromTheStoredSettings) {
    loom::Settings* settings = loom::Settings::getInstance();
    settings->setInt("item_0", 7);
    settings->setInt("item_3", 4);
    settings->setBool("item_3_unlock", true);
    settings->setBool("item_10_unlock", true);
    // The slots were already filled in SetUp, so the new settings show up only after the singleton
    // is rebuilt.
    UserInfo::destroyInstance();
    user = UserInfo::getInstance();

    struct Case {
        int kind;
        int count;
        bool unlock;
    } cases[] = {{0, 7, false}, {1, 0, false}, {3, 4, true}, {10, 0, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(user->items[c.kind]->count, c.count) << c.kind;
        EXPECT_EQ(user->items[c.kind]->unlock, c.unlock) << c.kind;
    }
    EXPECT_FALSE(user->isGetPuzzleGift());

    // Reading the slots again refreshes the ones already handed out.
    ItemInfo* held = user->items[2].get();
    // `initItemList()` must update the existing objects instead of replacing them; otherwise
    // `held` would point at a stale or freed item.
    settings->setInt("item_2", 6);
    user->initItemList();
    EXPECT_EQ(user->items[2].get(), held);
    EXPECT_EQ(held->count, 6);

    user->itemReset();
    for (const auto& item : user->items) {
        EXPECT_EQ(item->count, 0);
        EXPECT_FALSE(item->unlock);
    }
    EXPECT_TRUE(settings->getBool("item_3_unlock"));  // memory only
}

// The cap applies only at the top: 7 becomes 5, while -2 stays -2. Reaching the maximum ends the
// refill by setting `brushTime` to -1, whereas a lower count such as 3 leaves the running value of
// 300 untouched.
TEST_F(UserInfoTest, SettingWandsCapsThemStoresThemAndAnnouncesIt) {
    struct Case {
        int count;
        int brush;
        int brushTime;
    } cases[] = {{5, 5, -1}, {7, 5, -1}, {3, 3, 300}, {0, 0, 300}, {-2, -2, 300}};
    int announced = 0;
    loom::Director::getInstance()->getEventDispatcher()->addCustomListener(
        "update_userinfo", [&announced](loom::CustomEvent*) { ++announced; });
    for (const Case& c : cases) {
        announced = 0;
        user->brushMax = 5;
        user->brushTime = 300;
        user->setUserBrush(c.count);
        EXPECT_EQ(user->brush, c.brush) << c.count;
        EXPECT_EQ(user->brushTime, c.brushTime) << c.count;
        EXPECT_EQ(announced, 1) << c.count;
        // Flushed at once: a restart reads it back.
        loom::Settings::getInstance()->reload();
        // The fallback 99 matches no expected count, so a value that was never written fails the
        // check instead of passing by chance.
        EXPECT_EQ(loom::Settings::getInstance()->getInt("user_brush", 99), c.brush) << c.count;
    }
}

TEST_F(UserInfoTest, WandMaximumNeverDropsBelowFive) {
    struct Case {
        int value;
        int brushMax;
    } cases[] = {{0, 5}, {-3, 5}, {4, 5}, {5, 5}, {6, 6}, {9, 9}};
    for (const Case& c : cases) {
        user->setBrushMax(c.value);
        EXPECT_EQ(user->brushMax, c.brushMax) << c.value;
    }
}

// Whole periods become wands and the remainder becomes `brushTime`, which therefore counts seconds
// already elapsed. From 2 wands, 3599 s gives one wand and 1799 s left over; 11400 s is six
// periods, 2 + 6 = 8, capped at 5 with `brushTime` -1. The cap is `brushMax`, not a fixed 5: with
// a maximum of 8, 3600 s gives 4 wands and the refill goes on from 0.
TEST_F(UserInfoTest, RefillCatchUpGivesOneWandPer1800Seconds) {
    struct Case {
        int64_t secondsSinceStart;
        int brush;
        int brushMax;
        int brushAfter;
        int brushTimeAfter;
    } cases[] = {
        {3599, 2, 5, 3, 1799},
        {1799, 2, 5, 2, 1799},
        {1800, 2, 5, 3, 0},
        {11400, 2, 5, 5, -1},
        {3600, 4, 5, 5, -1},
        {0, 5, 5, 5, -1},
        {3600, 2, 8, 4, 0},
        {40000000000LL, 0, 5, 5, -1},
        // The device clock was set back: no wands, and the period starts again now.
        {-500, 2, 5, 2, 0},
        {-5000, 5, 5, 5, -1},
    };
    for (const Case& c : cases) {
        loom::Settings::getInstance()->setInt64("user_brush_time", kNow - c.secondsSinceStart);
        user->brush = c.brush;
        user->brushMax = c.brushMax;
        // 77 is no expected result, so each case proves that `brushTime` was really written.
        user->brushTime = 77;
        user->updateBrushRefill();
        EXPECT_EQ(user->brush, c.brushAfter) << c.secondsSinceStart << " s with " << c.brush;
        EXPECT_EQ(user->brushTime, c.brushTimeAfter) << c.secondsSinceStart << " s with " << c.brush;
    }
}

// This test stores no start time, and the catch-up then goes straight from 1 wand to 5 instead of
// beginning a new period.
TEST_F(UserInfoTest, RefillCatchUpWithoutAStoredStartFillsTheWands) {
    user->brush = 1;
    user->updateBrushRefill();
    EXPECT_EQ(user->brush, 5);
    EXPECT_EQ(user->brushTime, -1);
}

// The stored start is read back from a file; one from the far past is simply long ago.
TEST_F(UserInfoTest, RefillCatchUpFromAStartInTheFarPastFillsTheWands) {
    // Subtracting either of the first two from `kNow` does not fit in a signed 64-bit integer, so
    // the elapsed time cannot come from a plain subtraction. The value -1 is an ordinary moment
    // before the epoch here.
    const int64_t starts[] = {INT64_MIN, INT64_MIN + 1, -kNow, -1};
    for (int64_t start : starts) {
        loom::Settings::getInstance()->setInt64("user_brush_time", start);
        user->brush = 1;
        user->brushMax = 5;
        user->brushTime = 77;
        user->updateBrushRefill();
        EXPECT_EQ(user->brush, 5) << start;
        EXPECT_EQ(user->brushTime, -1) << start;
    }
}

// Packs are numbered from 1, and 0 means nothing was bought. The best pack is the one bought most
// often, with ties going to the higher number: {2, 0, 2, 0, 0, 0} gives 3. The largest is the
// highest pack bought at all, so {3, 0, 0, 0, 0, 1} has best 1 but largest 6.
TEST_F(UserInfoTest, BestAndLargestGoldPacks) {
    struct Case {
        std::array<int, 6> bought;
        int best;
        int largest;
    } cases[] = {
        {{0, 0, 0, 0, 0, 0}, 0, 0}, {{2, 0, 2, 0, 0, 0}, 3, 3}, {{3, 0, 0, 0, 0, 1}, 1, 6},
        {{1, 1, 0, 0, 0, 0}, 2, 2}, {{0, 5, 0, 0, 0, 0}, 2, 2}, {{1, 1, 1, 1, 1, 1}, 6, 6},
        {{0, 0, 0, 4, 9, 0}, 5, 5},
    };
    for (const Case& c : cases) {
        user->buyCoin = c.bought;
        EXPECT_EQ(user->getBestBuyCoin(), c.best) << c.best;
        EXPECT_EQ(user->getMaxBuyCoin(), c.largest) << c.largest;
    }
}

TEST_F(UserInfoTest, SendAndAskListsHoldAtMostFiftyUnmarkedFriends) {
    addFriends(60);
    std::vector<std::string> firstFifty;
    for (int i = 0; i < 50; ++i) firstFifty.push_back(std::to_string(i));
    EXPECT_EQ(indexesOf(user->getSendBrushList()), firstFifty);
    EXPECT_EQ(indexesOf(user->getAskForBrushList()), firstFifty);

    // Each list has its own marks. Marked friends are skipped before the limit is applied, so the
    // send list still reaches fifty: keys 0 to 52 are 53 friends, less the three marked, which
    // makes "52" the last entry.
    user->noGiftFriends = "[0][2][12]";
    user->noAskFriends = "[1]";
    std::vector<FriendInfo> send = user->getSendBrushList();
    std::vector<FriendInfo> ask = user->getAskForBrushList();
    ASSERT_EQ(send.size(), 50u);
    ASSERT_EQ(ask.size(), 50u);
    EXPECT_EQ(send[0].A, "1");
    EXPECT_EQ(send[1].A, "3");
    EXPECT_EQ(send[49].A, "52");
    EXPECT_EQ(send[0].C, "friend 1");
    EXPECT_EQ(ask[0].A, "0");
    EXPECT_EQ(ask[1].A, "2");

    // Marks may name friends who are no longer in the list; "[12]" simply matches nobody among the
    // remaining five.
    user->friends.resize(5);
    EXPECT_EQ(indexesOf(user->getSendBrushList()), (std::vector<std::string>{"1", "3", "4"}));
}

// The brackets are part of the match. A bare search for "1" or "30" would hit inside "[12]" and
// "[305]" and wrongly mark those friends.
TEST_F(UserInfoTest, AFriendIsMarkedOnlyByItsWholeToken) {
    user->noGiftFriends = "[12][305]";
    struct Case {
        const char* userIdx;
        bool marked;
    } cases[] = {{"12", true}, {"305", true}, {"1", false}, {"2", false}, {"30", false}, {"", false}};
    for (const Case& c : cases) EXPECT_EQ(user->hasNoGift(c.userIdx), c.marked) << c.userIdx;

    user->setFriendSendGift("1");
    EXPECT_EQ(user->noGiftFriends, "[12][305][1]");
    EXPECT_TRUE(user->hasNoGift("1"));
}

TEST_F(UserInfoTest, FindsFriendsAndRecordsByTheirKeys) {
    addFriends(3);
    ASSERT_NE(user->getFriendInfo("2"), nullptr);
    EXPECT_EQ(user->getFriendInfo("2")->C, "friend 2");
    EXPECT_EQ(user->getFriendInfo("7"), nullptr);

    addStage(4, 3);
    addStage(5, 0);
    addStage(4, 0);  // a later duplicate is never found
    EXPECT_EQ(user->getUserStage(4)->star, 3);
    EXPECT_EQ(user->getUserStage(6), nullptr);
    // A result of 0 is ambiguous: stage 5 has a record without stars, while stages 6 and 0 have no
    // record.
    struct Case {
        int stage;
        int stars;
    } cases[] = {{4, 3}, {5, 0}, {6, 0}, {0, 0}};
    for (const Case& c : cases) EXPECT_EQ(user->getStageCount(c.stage), c.stars) << c.stage;

    auto jigsaw = std::make_shared<PuzzleStage>();
    jigsaw->stage = 10;
    jigsaw->play1time = 40;
    jigsaw->play3time = 300;
    auto other = std::make_shared<PuzzleStage>();
    other->stage = 20;
    other->play2time = 1;
    other->play3time = -1;
    user->puzzles = {jigsaw, other};
    EXPECT_EQ(user->getPuzzleStage(20), other);
    EXPECT_EQ(user->getPuzzleStage(30), nullptr);
    // Counts positive play times across all puzzles, not puzzles: 40, 300 and 1 make three, while
    // -1 and the times left unset add nothing.
    EXPECT_EQ(user->getPuzzleCount(), 3);
}

// A stage counts once it has stars or a later one is open, so 5 with no stars leaves item 1
// locked, while 5 with 3 stars or 6 with none makes it due. A higher `bestStage` can stand in for
// the last record, as with 3 and best 8. One item is reported per call, and none without a stage
// record or a current episode.
TEST_F(UserInfoTest, AnItemIsDueOnceItsUnlockStageIsReached) {
    struct Case {
        int lastStage;  // 0: no stage record
        int lastStars;
        int bestStage;
        int unlockedItem;  // 0: none unlocked yet
        bool hasEpisode;
        int due;
    } cases[] = {
        {0, 0, 20, 0, true, 0},  // no record at all
        {5, 0, 0, 0, true, 0},  {5, 3, 0, 0, true, 1},   {6, 0, 0, 0, true, 1},   {3, 0, 8, 0, true, 1},
        {9, 0, 0, 1, true, 2},  {13, 3, 13, 1, true, 2}, {16, 0, 0, 0, false, 0},  // no current episode yet
        {2, 0, 4, 0, true, 0},
    };
    for (const Case& c : cases) {
        user->stages.clear();
        user->itemReset();
        if (c.lastStage > 0) {
            addStage(1, 3);
            addStage(c.lastStage, c.lastStars);
        }
        user->bestStage = c.bestStage;
        if (c.unlockedItem > 0) user->items[c.unlockedItem]->unlock = true;
        user->currentEpisode = c.hasEpisode ? UserEpisode::create() : nullptr;
        EXPECT_EQ(user->getItemUnlock(), c.due)
            << "last " << c.lastStage << "/" << c.lastStars << " best " << c.bestStage;
    }

    // Builds on what the last case left behind: all items locked, a current episode set and two
    // early stage records. Item 5 is due although items 1 to 4 are still locked, and kinds outside
    // 0 to 10 answer false.
    addStage(15, 3);
    EXPECT_TRUE(user->checkItemUnlock(5));
    user->items[5]->unlock = true;
    EXPECT_FALSE(user->checkItemUnlock(5));
    EXPECT_FALSE(user->checkItemUnlock(11));
    EXPECT_FALSE(user->checkItemUnlock(-1));
}

// Looks at kinds 1 to 5 by identity, not by number: the last case also unlocks five items, but has
// 10 in place of 1.
TEST_F(UserInfoTest, AllItemsUnlockedMeansTheFiveInStageItems) {
    struct Case {
        std::vector<int> unlocked;
        bool all;
    } cases[] = {
        {{}, false},
        {{1, 2, 3, 4}, false},
        {{1, 2, 3, 4, 5}, true},
        {{2, 3, 4, 5, 10}, false},
    };
    for (const Case& c : cases) {
        user->itemReset();
        for (int kind : c.unlocked) user->items[kind]->unlock = true;
        EXPECT_EQ(user->checkAllItemUnlock(), c.all) << c.unlocked.size();
    }
}

TEST_F(UserInfoTest, TheCurrentEpisodeOutlivesTheListThatHeldIt) {
    rapidjson::Document reply;
    reply.Parse(R"({"episode":4,"status":2,"starcount":30})");
    UserEpisode* created = UserEpisode::create(reply);
    user->episodes.emplace_back(created);
    user->currentEpisode = created;
    // Draining releases the pool's reference, leaving the list and `currentEpisode` as holders.
    // Without it, the count of 1 checked below could not show who keeps the episode alive.
    loom::AutoreleasePool::current().drain();

    user->episodes.clear();
    loom::Director::getInstance()->mainLoop(1.0 / 60);
    ASSERT_NE(user->currentEpisode, nullptr);
    EXPECT_EQ(user->currentEpisode->referenceCount(), 1u);
    EXPECT_EQ(user->currentEpisode->starcount, 30);
    EXPECT_EQ(user->getCurrentEpisode(), 4);
}

// The list shares ownership of its records, so clearing it ends the lookup but not the record a
// caller still holds.
TEST_F(UserInfoTest, AHeldStageRecordOutlivesARebuildOfTheList) {
    addStage(7, 3);
    std::shared_ptr<UserStage> held = user->getUserStage(7);
    user->stages.clear();
    EXPECT_EQ(held->stage, 7);
    EXPECT_EQ(user->getUserStage(7), nullptr);
}

// Missing fields fall back to episode 1, status 1 and zeros. An episode below 1 is raised to 1,
// but a status of 0 is kept. Numbers sent as strings are accepted, and a reply that is not an
// object gives the defaults, which needs a type check before any member lookup in rapidjson.
TEST_F(UserInfoTest, EpisodeRecordsReadTheirReply) {
    struct Case {
        const char* json;
        int episode;
        int status;
        int starcount;
        int totaltimes;
        int laststage;
    } cases[] = {
        {"{}", 1, 1, 0, 0, 0},
        {R"({"episode":0,"status":0})", 1, 0, 0, 0, 0},
        {R"({"episode":-4})", 1, 1, 0, 0, 0},
        {R"({"episode":1})", 1, 1, 0, 0, 0},
        {R"({"episode":2,"status":3,"starcount":45,"totaltimes":900,"laststage":33})", 2, 3, 45, 900, 33},
        {R"({"episode":"12","starcount":"6"})", 12, 1, 6, 0, 0},
        {"[1,2]", 1, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        rapidjson::Document reply;
        reply.Parse(c.json);
        loom::RefPtr<UserEpisode> record = UserEpisode::create(reply);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->episode, c.episode) << c.json;
        EXPECT_EQ(record->status, c.status) << c.json;
        EXPECT_EQ(record->starcount, c.starcount) << c.json;
        EXPECT_EQ(record->totaltimes, c.totaltimes) << c.json;
        EXPECT_EQ(record->laststage, c.laststage) << c.json;
    }
}

TEST_F(UserInfoTest, AnEpisodeUpdateKeepsWhatTheReplyLeavesOut) {
    rapidjson::Document first;
    first.Parse(R"({"episode":3,"status":2,"starcount":12,"laststage":25})");
    loom::RefPtr<UserEpisode> record = UserEpisode::create(first);
    rapidjson::Document update;
    update.Parse(R"({"starcount":15,"totaltimes":60})");
    // An update merges into the record: had absent fields been reset to their defaults, status
    // would fall to 1 and `laststage` to 0.
    record->onUpdate(update);
    EXPECT_EQ(record->episode, 3);
    EXPECT_EQ(record->status, 2);
    EXPECT_EQ(record->starcount, 15);
    EXPECT_EQ(record->totaltimes, 60);
    EXPECT_EQ(record->laststage, 25);
}

}  // namespace
