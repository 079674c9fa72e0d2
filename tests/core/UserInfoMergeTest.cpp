/*
 * Checks how server replies and the local store are merged into UserInfo, and what the merge
 * writes back to SQLite and the settings. A full state resets most absent values to neutral ones,
 * whereas a partial state leaves most of them alone; arrays and single records go through setters
 * of their own. Stage and jigsaw merges also write rows whose sync column tells records known to
 * the server, 1, from offline changes still to be sent, 0. The later tests go the other way and
 * rebuild the player from the store, including when it cannot be read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StoreTestSupport.h"
#include "core/GameConfig.h"
#include "core/GameRanges.h"
#include "core/UserInfo.h"
#include "engine/services/Settings.h"
#include "map/EpisodeMain.h"

using namespace storetest;

namespace {

class UserInfoMergeTest : public StoreTest {
protected:
    // Merges stage records and answers the records in memory as rows of the store's shape.
    static Row recordRow(const UserStage& r) {
        // The order is stage, star, four play counts, playtime and collection status.
        // kStageColumns puts the star after the counts and adds episode and sync, so rows of the
        // two kinds cannot be compared with each other.
        return {r.stage,      r.star,       r.play1count, r.play2count,
                r.play3count, r.play4count, r.playtime,   r.collectionstatus};
    }
};

// Numbers appear both as JSON numbers and as texts, such as coin 340 next to piece "12", because
// the merge has to read either form. Some members are left out on purpose, like the play counts of
// stage 2 beyond the first, to show that they become 0.
const char* const kFullState = R"({
    "packet_status": 0, "useridx": "u-77", "name": "Mira", "coin": 340, "piece": "12", "stage": 41,
    "puzzle": 3, "brushmax": 7, "membershiptype": 0, "membershipleftseconds": 0, "ratecount": 2,
    "buycoin": {"coin1": "0", "coin2": "4", "coin3": "1", "coin4": "0", "coin5": "0", "coin6": "2"},
    "nogiftfriends": "[f1]", "noaskfriends": "[f2][f3]",
    "episodes": [{"episode": 1, "status": 2, "starcount": 30}, {"episode": 2, "status": 1, "starcount": 4}],
    "daily": 1,
    "friends": [{"A": "f1", "B": "sn1", "C": "Ann", "D": "5", "E": "6", "F": "7", "G": "8", "H": "1"},
                {"A": "f2", "B": "sn2", "C": "Bo", "H": "0"}],
    "stages": [{"stage": 1, "star": 3, "playtime": 50, "play1count": 2, "play2count": 1, "play3count": 1,
                "play4count": 1, "collectionstatus": 1},
               {"stage": 2, "star": 0, "playtime": 0, "play1count": 1}],
    "puzzles": [{"stage": 10, "unlock1": 1, "play1count": 2, "play1time": 300}],
    "user_payment": {"totalpayment": 19, "brushcount": "3", "onemorecount": "2", "onemorepayment": "1"},
    "welcomebackgift": 1,
    "offer": {"offertype": 2, "offerleftseconds": 5000},
    "admingiftlist": "31,32",
    "items": {"U1": 1, "I1": 4, "U2": "1", "I2": "6", "I10": 0},
    "inboxcount": 9
})";

TEST_F(UserInfoMergeTest, TheFullStateFillsEveryPartOfThePlayer) {
    int userEvents = 0;
    listen("update_userinfo", userEvents);
    user->isNewUser = true;
    user->setUserinfoAll(json(kFullState));

    EXPECT_EQ(user->userIdx, "u-77");
    EXPECT_EQ(user->name, "Mira");
    EXPECT_EQ(user->coin, 340);
    EXPECT_EQ(user->piece, 12);
    EXPECT_EQ(user->bestStage, 41);
    EXPECT_EQ(user->puzzleCount, 3);
    EXPECT_EQ(user->brushMax, 7);
    EXPECT_EQ(user->rateCount, 2);
    EXPECT_EQ(user->buyCoin, (std::array<int, 6>{0, 4, 1, 0, 0, 2}));
    EXPECT_EQ(user->noGiftFriends, "[f1]");
    EXPECT_EQ(user->noAskFriends, "[f2][f3]");
    ASSERT_EQ(user->episodes.size(), 2u);
    EXPECT_EQ(user->getCurrentEpisode(), 2);
    EXPECT_TRUE(EpisodeMain::m_DailyGift);
    ASSERT_EQ(user->friends.size(), 2u);
    EXPECT_EQ(user->friends[0].C, "Ann");
    EXPECT_EQ(user->friends[0].D, 5);
    EXPECT_EQ(user->friends[0].G, 8);
    EXPECT_TRUE(user->friends[0].H);
    EXPECT_FALSE(user->friends[1].H);
    ASSERT_EQ(user->stages.size(), 2u);
    EXPECT_EQ(recordRow(*user->getUserStage(1)), (Row{1, 3, 2, 1, 1, 1, 50, 1}));
    ASSERT_NE(user->getPuzzleStage(10), nullptr);
    EXPECT_TRUE(user->getPuzzleStage(10)->unlock1);
    EXPECT_EQ(user->totalPayment, 19);
    EXPECT_EQ(user->brushCount, 3);
    // The reply's onemorecount "2" and onemorepayment "1" end up in one sum, 3.
    EXPECT_EQ(user->oneMore, 3);
    EXPECT_TRUE(EpisodeMain::m_WelcomeBackGift);
    EXPECT_EQ(user->offerType, 2);
    EXPECT_EQ(user->offerLeftSeconds, 5000);
    EXPECT_EQ(EpisodeMain::m_AdminGiftList, (std::vector<std::string>{"31", "32"}));
    EXPECT_TRUE(user->items[1]->unlock);
    EXPECT_EQ(user->items[1]->count, 4);
    EXPECT_TRUE(user->items[2]->unlock);
    EXPECT_EQ(user->items[2]->count, 6);
    EXPECT_EQ(user->inboxCount, 9);
    // A full state leaves this flag alone, whereas setUserInfo clears it, as the partial state
    // test shows.
    EXPECT_TRUE(user->isNewUser) << "the new-player flag is the sign-in's";

    // The reply's star counts of 30 and 4 stay out of the episode rows, which are stored with 0
    // stars and 0 puzzles.
    EXPECT_EQ(rowsOf(kEpisodes), (Rows{{1, 0, 0}, {2, 0, 0}}));
    EXPECT_EQ(rowsOf(kStageColumns), (Rows{{1, 1, 2, 1, 1, 1, 3, 50, 1}, {2, 1, 1, 0, 0, 0, 0, 0, 1}}));
    EXPECT_EQ(rowsOf(kPuzzleColumns), (Rows{{10, 1, 1, 0, 0, 2, 0, 0, 300, 0, 0, 1}}));
    // The stage and puzzle rows above end in sync 1, so a merge must not leave anything to be sent
    // back.
    EXPECT_FALSE(store->hasSync()) << "server records are known to the server";
}

TEST_F(UserInfoMergeTest, TheFullStateCatchesUpTheWandsAndStoresWhereTheRefillStands) {
    struct WandCase {
        const char* name;
        int brush;
        int secondsAway;
        int membership;
        int brushAfter;
        int brushTimeAfter;
    };
    // A refill period lasts 1800 s. With 3599 s away one wand is added, 2 to 3, and 1799 s remain
    // of the next period. Reaching the maximum of 5 stops the refill at -1 and drops any rest. An
    // unlimited membership fills up to the maximum whatever the time away.
    const WandCase cases[] = {
        {"almost two periods", 2, 3599, 0, 3, 1799},
        {"not a period yet", 2, 100, 0, 2, 100},
        {"back to full", 4, 3600, 0, 5, -1},
        {"unlimited with none in hand", 0, 100, 1, 5, -1},
        {"unlimited while refilling", 3, 4000, 2, 5, -1},
    };
    loom::Settings* settings = loom::Settings::getInstance();
    for (const WandCase& c : cases) {
        SCOPED_TRACE(c.name);
        settings->setInt64("user_brush_time", kNow - c.secondsAway);
        user->brush = c.brush;
        const std::string reply =
            "{\"brushmax\": 5, \"membershiptype\": " + std::to_string(c.membership) + "}";
        user->setUserinfoAll(json(reply));
        EXPECT_EQ(user->brush, c.brushAfter);
        EXPECT_EQ(user->brushTime, c.brushTimeAfter);
        // The setting holds the moment the running period began, not the seconds passed: 1799 s
        // into it, that is kNow - 1799. A stopped refill is stored as kNow + 1, since its
        // brushTime is -1. Moving this start forward is what keeps a second merge from giving the
        // same wand again.
        EXPECT_EQ(settings->getInt64("user_brush_time", 0), kNow - c.brushTimeAfter);
        EXPECT_EQ(settings->getInt("user_brush", -9), c.brushAfter);
        // The same state again in the same second finds nothing more to give.
        user->setUserinfoAll(json(reply));
        EXPECT_EQ(user->brush, c.brushAfter);
        EXPECT_EQ(user->brushTime, c.brushTimeAfter);
    }
}

// Shared by the test of neutral values and the later test of the map flags.
struct NeutralCase {
    const char* name;
    const char* reply;
};

TEST_F(UserInfoMergeTest, AFullStateWithMissingOrWronglyTypedCountersGivesNeutralValues) {
    const NeutralCase cases[] = {
        {"nothing at all", R"({})"},
        {"objects and arrays", R"({"useridx": {}, "name": [], "coin": {}, "piece": [1], "stage": true,
                                   "puzzle": null, "brushmax": {}, "inboxcount": [], "ratecount": false})"},
        {"numbers where texts belong", R"({"useridx": 77, "name": 5})"},
        {"lists of the wrong type", R"({"episodes": {}, "stages": {"stage": 4}, "friends": "f1",
                                        "puzzles": 10, "offer": [], "items": [], "buycoin": "4"})"},
    };
    for (const NeutralCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every field gets a value that differs from the neutral one first, so the checks show
        // that the merge resets it and does not merely find it at its default.
        user->userIdx = "before";
        user->name = "before";
        user->coin = user->piece = user->bestStage = user->puzzleCount = user->inboxCount = 50;
        user->brushMax = 9;
        user->offerType = 4;
        user->friends.assign(1, FriendInfo{});
        user->items[3]->count = 2;
        user->setUserinfoAll(json(c.reply));
        EXPECT_EQ(user->userIdx, "");
        EXPECT_EQ(user->name, "");
        EXPECT_EQ(user->coin, 0);
        EXPECT_EQ(user->piece, 0);
        EXPECT_EQ(user->bestStage, 0);
        EXPECT_EQ(user->puzzleCount, 0);
        EXPECT_EQ(user->inboxCount, 0);
        EXPECT_EQ(user->brushMax, 5) << "the maximum never goes below five";
        EXPECT_EQ(user->offerType, 0);
        EXPECT_TRUE(user->friends.empty());
        EXPECT_EQ(user->items[3]->count, 2) << "items only change with an items object";
        // An object like {"stage": 4} where a list belongs must not be taken as a single record.
        EXPECT_TRUE(user->stages.empty());
    }
}

// A number beyond its kind's range is brought into it as it is read: a best stage beyond the map
// is its last stage, an episode beyond the last is the last, a count is never below none nor so
// large that a sum of two would wrap round.
TEST_F(UserInfoMergeTest, NumbersBeyondTheirRangeAreBroughtIntoItAsTheyAreRead) {
    struct RangeCase {
        const char* name;
        const char* reply;
        // A pointer to member lets one loop check a different field of UserInfo in each row.
        int UserInfo::*field;
        int expected;
    };
    // The values reach the reader in different forms: integers beyond 32 bits, floating point
    // numbers such as 3e12 and -1e300, and texts. Each has to be limited before it becomes an int.
    // For the one more chance the sum is limited as well: 2147483647 + 1 gives kMostCount, while 2
    // + 1 stays 3.
    const RangeCase cases[] = {
        {"a best stage beyond the map", R"({"stage": 2147483647})", &UserInfo::bestStage, 700},
        {"a best stage far beyond the map", R"({"stage": 3e12})", &UserInfo::bestStage, 700},
        {"a best stage below none", R"({"stage": -4})", &UserInfo::bestStage, 0},
        {"gold below none", R"({"coin": -3000000000})", &UserInfo::coin, 0},
        {"gold beyond any count", R"({"coin": "99999999999"})", &UserInfo::coin, GameRanges::kMostCount},
        {"pieces far below none", R"({"piece": -1e300})", &UserInfo::piece, 0},
        {"pieces below none", R"({"piece": -3e9})", &UserInfo::piece, 0},
        {"an inbox count below none", R"({"inboxcount": -3000000000})", &UserInfo::inboxCount, 0},
        {"a wand maximum beyond any count", R"({"brushmax": 2147483647})", &UserInfo::brushMax,
         GameRanges::kMostCount},
        {"time left below none", R"({"membershipleftseconds": -7})", &UserInfo::membershipLeftSeconds, 0},
        {"one more chance twice at the largest count",
         R"({"user_payment": {"onemorecount": "2147483647", "onemorepayment": "1"}})", &UserInfo::oneMore,
         GameRanges::kMostCount},
        {"one more chance of two counts", R"({"user_payment": {"onemorecount": "2", "onemorepayment": "1"}})",
         &UserInfo::oneMore, 3},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool partial : {false, true}) {
            // Both ways of merging start from a new player, so a value left by the full state
            // cannot make the partial state pass. The user pointer must be fetched again, since
            // the old instance is gone.
            UserInfo::destroyInstance();
            user = UserInfo::getInstance();
            if (partial)
                user->setUserInfo(json(c.reply));
            else
                user->setUserinfoAll(json(c.reply));
            EXPECT_EQ(user->*c.field, c.expected) << (partial ? "partial state" : "full state");
        }
    }
}

TEST_F(UserInfoMergeTest, AnEpisodeBeyondTheLastIsTheLast) {
    // 3000000000 does not fit into 32 bits. The entry is kept and brought to the last episode,
    // unlike a stage record with an impossible number, which the next test expects to be dropped.
    user->setUserinfoAll(json(R"({"episodes": [{"episode": 1}, {"episode": 3000000000}]})"));
    ASSERT_EQ(user->episodes.size(), 2u);
    EXPECT_EQ(user->getCurrentEpisode(), GameConfig::kEpisodeCount);
    user->setEpisodeData(json(R"({"episode": 2147483647, "laststage": 2147483647, "starcount": -5})"));
    EXPECT_EQ(user->getCurrentEpisode(), GameConfig::kEpisodeCount);
    EXPECT_EQ(user->currentEpisode->laststage, GameConfig::kStageCount);
    EXPECT_EQ(user->currentEpisode->starcount, 0);
}

// A record whose number is no stage of the map belongs to none: it is not merged, and a stored row
// of that kind never makes the best stage.
TEST_F(UserInfoMergeTest, ARecordOfNoStageOfTheMapIsLeftOut) {
    // Stage 701 is the first one past the map, which ends at 700. Numbers inside a valid record
    // are limited instead of rejected: the playtime of -9 becomes 0 and 3e9 plays become
    // kMostCount.
    user->setStageData(json(R"([{"stage": 2147483647, "star": 3}, {"stage": 701, "star": 3},
                                {"stage": 12, "star": 3, "playtime": -9, "play1count": 3e9}])"),
                       false);
    ASSERT_EQ(user->stages.size(), 1u);
    EXPECT_EQ(user->stages[0]->stage, 12);
    EXPECT_EQ(user->stages[0]->playtime, 0);
    EXPECT_EQ(user->stages[0]->play1count, GameRanges::kMostCount);

    // Written straight into the table, these rows get past the checks of the merge, so the loading
    // code has to apply the same rules. Both have three stars, yet the best stage must come out as
    // 30 and not as the impossible number.
    runSql("INSERT INTO tbl_stage (stage, episode, star, playtime, sync) VALUES (2147483647, 1, 3, 1, 1)");
    runSql("INSERT INTO tbl_stage (stage, episode, star, playtime, sync) VALUES (30, 2, 3, -5000000000, 1)");
    user->bestStage = 0;
    user->updateLocalStage();
    ASSERT_EQ(user->stages.size(), 2u);
    EXPECT_EQ(user->bestStage, 30);
    EXPECT_EQ(user->getUserStage(30)->playtime, 0);
}

TEST_F(UserInfoMergeTest, AnEmptyEpisodeListLeavesNoEpisodeAndTheStoreAsItWas) {
    user->setUserinfoAll(json(R"({"episodes": [{"episode": 3}]})"));
    ASSERT_EQ(user->episodes.size(), 1u);
    const Rows before = rowsOf(kEpisodes);
    // An empty list is still a list, so it clears the episodes in memory. The stored row of
    // episode 3 stays and remains available for a later offline start.
    user->setUserinfoAll(json(R"({"episodes": []})"));
    EXPECT_TRUE(user->episodes.empty());
    EXPECT_EQ(rowsOf(kEpisodes), before);
}

struct GiftListCase {
    const char* name;
    const char* reply;
    std::vector<std::string> expected;
};

TEST_F(UserInfoMergeTest, TheOperatorGiftListFollowsItsText) {
    const GiftListCase cases[] = {
        {"a single space clears it", R"({"admingiftlist": " "})", {}},
        {"an empty text clears it", R"({"admingiftlist": ""})", {}},
        {"one gift", R"({"admingiftlist": "12"})", {"12"}},
        {"two gifts", R"({"admingiftlist": "12,13"})", {"12", "13"}},
        {"an empty piece is kept for the map to skip", R"({"admingiftlist": "12,"})", {"12", ""}},
        {"not a text keeps the list", R"({"admingiftlist": 12})", {"old"}},
        {"no list keeps the list", R"({})", {"old"}},
    };
    for (const GiftListCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Seeding the list makes the two outcomes distinct: a cleared list is empty, a kept one
        // still holds "old".
        EpisodeMain::m_AdminGiftList = {"old"};
        user->setUserinfoAll(json(c.reply));
        EXPECT_EQ(EpisodeMain::m_AdminGiftList, c.expected);
    }
}

TEST_F(UserInfoMergeTest, TheMapFlagsAreOnlyEverSetByTheReplies) {
    // The flags have different conditions. A welcomebackgift of 2 does not count as set, while for
    // daily it is -1 that does not; a daily of 2 does set its flag in the partial state test
    // below.
    const NeutralCase quiet[] = {
        {"zero", R"({"daily": 0, "welcomebackgift": 0})"},
        {"not one", R"({"daily": -1, "welcomebackgift": 2})"},
        {"absent", R"({})"},
    };
    for (const NeutralCase& c : quiet) {
        SCOPED_TRACE(c.name);
        EpisodeMain::m_DailyGift = EpisodeMain::m_WelcomeBackGift = false;
        user->setUserinfoAll(json(c.reply));
        EXPECT_FALSE(EpisodeMain::m_DailyGift);
        EXPECT_FALSE(EpisodeMain::m_WelcomeBackGift);
        // The same reply is merged again with both flags already true, which separates "not set"
        // from "cleared".
        EpisodeMain::m_DailyGift = EpisodeMain::m_WelcomeBackGift = true;
        user->setUserinfoAll(json(c.reply));
        EXPECT_TRUE(EpisodeMain::m_DailyGift) << "never cleared by a reply";
        EXPECT_TRUE(EpisodeMain::m_WelcomeBackGift);
    }
}

TEST_F(UserInfoMergeTest, APartialStateChangesOnlyWhatItCarries) {
    int userEvents = 0;
    int offerEvents = 0;
    listen("update_userinfo", userEvents);
    listen("update_offer", offerEvents);
    user->coin = 70;
    user->piece = 8;
    user->bestStage = 12;
    user->puzzleCount = 1;
    user->brushMax = 6;
    user->rateCount = 3;
    user->inboxCount = 4;
    user->offerType = 1;
    user->buyCoin = {1, 1, 1, 1, 1, 1};
    user->totalPayment = 9;
    user->isNewUser = true;

    // coin2 addresses the second slot only, so 1, 1, 1 becomes 1, 5, 1 and the other purchases
    // keep their values. The empty object under stage is the wrong type and counts as absent.
    user->setUserInfo(json(R"({"coin": "90", "stage": {}, "buycoin": {"coin2": "5"}})"));
    EXPECT_EQ(user->coin, 90);
    EXPECT_EQ(user->piece, 8);
    EXPECT_EQ(user->bestStage, 12) << "a wrongly typed member keeps the value";
    EXPECT_EQ(user->puzzleCount, 1);
    EXPECT_EQ(user->brushMax, 6);
    EXPECT_EQ(user->rateCount, 3);
    // The inbox is the exception to the rule of this test: its absence resets the count from 4 to
    // 0.
    EXPECT_EQ(user->inboxCount, 0) << "no inbox count reads as an empty inbox";
    EXPECT_EQ(user->offerType, 1);
    EXPECT_EQ(user->buyCoin, (std::array<int, 6>{1, 5, 1, 1, 1, 1}));
    EXPECT_EQ(user->totalPayment, 9);
    EXPECT_FALSE(user->isNewUser);
    EXPECT_EQ(userEvents, 1);
    // update_offer follows only a reply that carries an offer object, as the next call does;
    // update_userinfo is raised here without one.
    EXPECT_EQ(offerEvents, 0);

    user->setUserInfo(json(R"({"offer": {"offertype": 4, "offerleftseconds": 60}, "ratecount": 5,
                                "user_payment": {"totalpayment": 11, "brushcount": "2"}, "daily": 2})"));
    EXPECT_EQ(user->offerType, 4);
    EXPECT_EQ(user->offerLeftSeconds, 60);
    EXPECT_EQ(user->rateCount, 5);
    EXPECT_EQ(user->totalPayment, 11);
    EXPECT_EQ(user->brushCount, 2);
    EXPECT_TRUE(EpisodeMain::m_DailyGift);
    EXPECT_EQ(offerEvents, 1);
}

TEST_F(UserInfoMergeTest, UnlimitedWandsFillTheWandsOnAPartialState) {
    user->brush = 1;
    user->brushTime = 300;
    // The reply brings the membership and a new maximum together. The wands must be filled to the
    // new 8, not to the earlier maximum, so brushmax has to be taken over before the filling.
    user->setUserInfo(json(R"({"membershiptype": 1, "membershipleftseconds": 86400, "brushmax": 8})"));
    EXPECT_EQ(user->brushMax, 8);
    EXPECT_EQ(user->brush, 8);
    EXPECT_EQ(user->brushTime, -1);
    EXPECT_EQ(user->membershipLeftSeconds, 86400);
    EXPECT_EQ(loom::Settings::getInstance()->getInt("user_brush", 0), 8);
}

TEST_F(UserInfoMergeTest, ItemRepliesSetCountsAndNeverLockAnItemAgain) {
    int itemEvents = 0;
    listen("update_items", itemEvents);
    user->items[0]->count = 5;
    user->items[4]->unlock = true;
    user->items[4]->count = 9;
    // Unlocks and counts treat absence differently. I4 is absent, so the count of item 4 drops
    // from 9 to 0, whereas U4 of 0 leaves the unlock in place. I5 sets a count of 2 without
    // unlocking item 5.
    user->setUserItem(json(R"({"U1": 1, "I1": 3, "U4": 0, "I5": "2", "U10": "1", "I10": 1})"));
    loom::Settings* settings = loom::Settings::getInstance();
    EXPECT_TRUE(user->items[1]->unlock);
    EXPECT_EQ(user->items[1]->count, 3);
    EXPECT_TRUE(user->items[4]->unlock);
    EXPECT_EQ(user->items[4]->count, 0) << "a count missing from the reply is none";
    EXPECT_EQ(user->items[5]->count, 2);
    EXPECT_FALSE(user->items[5]->unlock);
    EXPECT_TRUE(user->items[10]->unlock);
    EXPECT_EQ(user->items[0]->count, 5) << "slot 0 is not the server's";
    EXPECT_EQ(settings->getInt("item_5", -1), 2);
    EXPECT_TRUE(settings->getBool("item_4_unlock", false));
    EXPECT_TRUE(settings->getBool("item_10_unlock", false));
    EXPECT_EQ(itemEvents, 1);

    user->setUserItem(json(R"([1, 2])"));
    EXPECT_EQ(user->items[5]->count, 2) << "a list is not an items object";
    // A reply of the wrong kind raises no event either, so the total stays at one.
    EXPECT_EQ(itemEvents, 1);
}

// In the compact form A is the stage, B the star, C the playtime and D the collection status; the
// full form spells the names out. An empty before row stands for a stage without a record.
struct StageMergeCase {
    const char* name;
    bool compact;
    Row before;  // stage, star, play1..4, playtime, collection; empty: no record
    const char* element;
    Row expected;
};

TEST_F(UserInfoMergeTest, StageRecordsKeepTheirStarsAndBestTimes) {
    // Stars never drop, and the shorter playtime wins unless one of the two is 0, which means no
    // time: 40 against 35 gives 35, 40 against 70 stays 40, and 0 against 90 gives 90. Compact
    // records carry no play counts, so the four counts become 1 each. Full records replace them,
    // and an absent count becomes 0.
    const StageMergeCase cases[] = {
        {"sign-in record over a cleared one",
         true,
         {5, 3, 2, 2, 1, 1, 40, 0},
         R"({"A": 5, "B": 0, "C": 0, "D": 1})",
         {5, 3, 1, 1, 1, 1, 40, 1}},
        {"sign-in record with a faster time",
         true,
         {5, 3, 2, 2, 1, 1, 40, 0},
         R"({"A": "5", "B": "3", "C": "35"})",
         {5, 3, 1, 1, 1, 1, 35, 0}},
        {"sign-in record for a new stage",
         true,
         {},
         R"({"A": 8, "B": 3, "C": 60, "D": 0})",
         {8, 3, 1, 1, 1, 1, 60, 0}},
        {"full record with a slower time",
         false,
         {5, 3, 2, 2, 1, 1, 40, 0},
         R"({"stage": 5, "star": 3, "playtime": 70, "play1count": 4, "play2count": 3, "play3count": 2,
             "play4count": 2, "collectionstatus": 2})",
         {5, 3, 4, 3, 2, 2, 40, 2}},
        {"full record without a time over none",
         false,
         {5, 0, 1, 0, 0, 0, 0, 0},
         R"({"stage": 5, "star": 0, "playtime": 0, "play1count": 2})",
         {5, 0, 2, 0, 0, 0, 0, 0}},
        {"full record clearing the stage",
         false,
         {5, 0, 1, 0, 0, 0, 0, 0},
         R"({"stage": 5, "star": 3, "playtime": 90})",
         {5, 3, 0, 0, 0, 0, 90, 0}},
    };
    for (const StageMergeCase& c : cases) {
        SCOPED_TRACE(c.name);
        user->stages.clear();
        if (!c.before.empty()) {
            auto record = addStage(int(c.before[0]), int(c.before[1]), int(c.before[6]));
            record->play1count = int(c.before[2]);
            record->play2count = int(c.before[3]);
            record->play3count = int(c.before[4]);
            record->play4count = int(c.before[5]);
        }
        // The setter takes an array, so the single element is wrapped in brackets. Each case then
        // also covers finding an existing record by its stage number.
        user->setStageData(json(std::string("[") + c.element + "]"), c.compact);
        ASSERT_EQ(user->stages.size(), 1u);
        EXPECT_EQ(recordRow(*user->stages[0]), c.expected);
    }
}

TEST_F(UserInfoMergeTest, StageRecordsReachTheStoreAsKnownToTheServer) {
    // A stage played offline stays marked as unsent when the server's record arrives.
    send(R"({"cmd":"stage/postStageStart","stage":"3","episode":"1","step":"1"})");
    user->setStageData(json(R"([{"A": 3, "B": 3, "C": 44}, {"A": 26, "B": 0, "C": 0}])"), true);
    EXPECT_EQ(rowsOf(kStageColumns), (Rows{{3, 1, 1, 0, 0, 0, 3, 44, 0}, {26, 3, 1, 1, 1, 1, 0, 0, 1}}));
    user->setStageData(json(R"([{"stage": 26, "star": 3, "playtime": 80, "play1count": 5, "play2count": 4,
                                 "play3count": 3, "play4count": 2}])"),
                       false);
    EXPECT_EQ(rowsOf(kStageColumns), (Rows{{3, 1, 1, 0, 0, 0, 3, 44, 0}, {26, 3, 5, 4, 3, 2, 3, 80, 1}}));
    // Only the unsent stage 3 is listed, with its columns joined by bars and the sync column left
    // off; stage 26 with sync 1 does not appear.
    EXPECT_EQ(store->getStageList(), "3|1|1|0|0|0|3|44");
    // The merge must close the database when it is done, or the file would stay open between
    // replies.
    EXPECT_EQ(store->database, nullptr);
}

TEST_F(UserInfoMergeTest, ElementsThatAreNoStageRecordAreSkipped) {
    // Elements that are not objects, that name no stage, or whose stage is 0 or negative are
    // passed over one by one. They do not stop the loop, so stage 9 at the end still gets in.
    user->setStageData(json(R"([7, "x", null, {"star": 3}, {"stage": 0}, {"stage": -4}, {"stage": 9}])"),
                       false);
    ASSERT_EQ(user->stages.size(), 1u);
    EXPECT_EQ(user->stages[0]->stage, 9);
    EXPECT_EQ(rowsOf("SELECT stage FROM tbl_stage"), (Rows{{9}}));
    user->setStageData(json(R"([])"), false);
    // A bare object is not treated as a list of one, so stage 4 is not added.
    user->setStageData(json(R"({"stage": 4})"), false);
    EXPECT_EQ(user->stages.size(), 1u);
}

TEST_F(UserInfoMergeTest, AStoreThatFailsDuringAMergeKeepsNoneOfTheArray) {
    // RAISE(ABORT) undoes just the failing insert and leaves an open transaction running. Stages 1
    // and 2 would therefore survive unless the merge rolls back the whole transaction itself, and
    // stage 4 must not be written after the failure either.
    runSql(
        "CREATE TRIGGER refuse_third BEFORE INSERT ON tbl_stage WHEN NEW.stage = 3 "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    user->setStageData(json(R"([{"stage": 1, "star": 3}, {"stage": 2, "star": 3}, {"stage": 3, "star": 3},
                                {"stage": 4, "star": 3}])"),
                       false);
    EXPECT_TRUE(rowsOf(kStageColumns).empty()) << "rolled back whole";
    EXPECT_EQ(user->stages.size(), 4u) << "the player state still takes the reply";
    EXPECT_EQ(store->database, nullptr);

    runSql("DROP TRIGGER refuse_third");
    // This merge would fail if the earlier one had left its transaction or its connection open.
    user->setStageData(json(R"([{"stage": 5, "star": 3}])"), false);
    EXPECT_EQ(rowsOf("SELECT stage FROM tbl_stage"), (Rows{{5}})) << "the next merge goes through";
}

TEST_F(UserInfoMergeTest, AStoreThatCannotBeOpenedStillLetsTheMergeHappen) {
    // The instance is destroyed before its file is replaced, so no connection holds it. A
    // directory under the same path cannot be opened as a database. The fixture's store pointer
    // refers to the destroyed instance from here on and is not used in this test.
    DatabaseUtil::destroyInstance();
    std::filesystem::remove(DatabaseUtil::getInstance()->getPath());
    std::filesystem::create_directory(DatabaseUtil::getInstance()->getPath());
    user->setStageData(json(R"([{"stage": 1, "star": 3}])"), false);
    user->setPuzzleStageData(json(R"([{"stage": 10, "unlock1": 1}])"));
    user->setEpisodes(json(R"([{"episode": 2}])"));
    EXPECT_EQ(user->stages.size(), 1u);
    EXPECT_EQ(user->puzzles.size(), 1u);
    EXPECT_EQ(user->getCurrentEpisode(), 2);
}

struct PuzzleMergeCase {
    const char* name;
    const char* element;
    // Nine values, which become a full stored row once stage and episode are put before them and
    // sync after them.
    Row expected;  // unlock1..3, play1..3count, play1..3time
};

TEST_F(UserInfoMergeTest, JigsawRecordsNeverLoseAnUnlockOrACompletion) {
    // Each case starts from plays 3, 2, 0 and times 200, 150, 0 with the first two sizes unlocked.
    // Unlocks are only added. A time of 0 means not completed and loses to any other; otherwise
    // the shorter one stays, so 160 does not replace 150. Counts take the larger value, so 1
    // against 3 stays 3, unlike the stage counts, which follow the reply.
    const PuzzleMergeCase cases[] = {
        {"a reply of zero keeps the completed size",
         R"({"stage": 10, "play2time": 0, "unlock2": 0})",
         {1, 1, 0, 3, 2, 0, 200, 150, 0}},
        {"a faster time wins",
         R"({"stage": 10, "play1time": 120, "play2time": 160})",
         {1, 1, 0, 3, 2, 0, 120, 150, 0}},
        {"a first completion",
         R"({"stage": 10, "play3time": 400, "unlock3": 1, "play3count": 1})",
         {1, 1, 1, 3, 2, 1, 200, 150, 400}},
        {"counts only grow",
         R"({"stage": 10, "play1count": 1, "play2count": 6})",
         {1, 1, 0, 3, 6, 0, 200, 150, 0}},
    };
    for (const PuzzleMergeCase& c : cases) {
        SCOPED_TRACE(c.name);
        user->puzzles.clear();
        // The merge writes its rows through to the store, so both memory and table have to be
        // emptied, or the previous case would still influence the result.
        store->execute("DELETE FROM tbl_puzzle", true);
        user->setPuzzleStageData(json(R"([{"stage": 10, "unlock1": 1, "unlock2": "1", "play1count": 3,
                                           "play2count": 2, "play1time": 200, "play2time": 150}])"));
        user->setPuzzleStageData(json(std::string("[") + c.element + "]"));
        ASSERT_EQ(user->puzzles.size(), 1u);
        const PuzzleStage& r = *user->puzzles[0];
        EXPECT_EQ((Row{r.unlock1, r.unlock2, r.unlock3, r.play1count, r.play2count, r.play3count, r.play1time,
                       r.play2time, r.play3time}),
                  c.expected);
        Row stored = {10, 1};
        stored.insert(stored.end(), c.expected.begin(), c.expected.end());
        stored.push_back(1);
        EXPECT_EQ(rowsOf(kPuzzleColumns), (Rows{stored}));
    }
}

TEST_F(UserInfoMergeTest, AJigsawReplyUpdatesTheRecordInMemoryAndWritesItThrough) {
    // The pointer is held across the call to show that the reply changes the existing record in
    // place and does not swap in a new one.
    std::shared_ptr<PuzzleStage> record = addPuzzle(20);
    record->unlock1 = true;
    record->play1time = 100;
    // Offline changes of stage 20 still wait for the sync.
    runSql("INSERT INTO tbl_puzzle (stage, episode, unlock1, play1time, sync) VALUES (20, 2, 1, 100, 0)");
    // This single reply follows another rule than the array merge: its time of 130 replaces the
    // faster 100. The unlock of the first size, which the reply does not mention, stays.
    user->setPuzzleStage(json(R"({"stage": 20, "unlock2": 1, "play1time": 130, "play2time": 0})"));
    EXPECT_TRUE(record->unlock1);
    EXPECT_TRUE(record->unlock2);
    EXPECT_EQ(record->play1time, 130) << "the reply's time stands";
    EXPECT_EQ(record->play2time, 0);
    user->setPuzzleStage(json(R"({"stage": 30, "unlock1": 1, "play1time": 90})"));
    ASSERT_NE(user->getPuzzleStage(30), nullptr);
    EXPECT_EQ(user->getPuzzleStage(30)->play1time, 90);
    EXPECT_EQ(user->getPuzzleStage(30)->play1count, 0);
    // The reply names no episode, so the stored one has to be derived from the stage number
    // through the catalogue.
    const int episode30 = GameConfig::getInstance()->getPuzzleEpisode(30);
    EXPECT_EQ(rowsOf(kPuzzleColumns),
              (Rows{{20, 2, 1, 1, 0, 0, 0, 0, 130, 0, 0, 0}, {30, episode30, 1, 0, 0, 0, 0, 0, 90, 0, 0, 1}}))
        << "a new row is one the server knows; an existing one keeps waiting for the sync";
    // What the store holds is what memory holds.
    user->updateLocalPuzzleStage();
    ASSERT_NE(user->getPuzzleStage(20), nullptr);
    ASSERT_NE(user->getPuzzleStage(30), nullptr);
    EXPECT_TRUE(user->getPuzzleStage(20)->unlock2);
    EXPECT_EQ(user->getPuzzleStage(30)->play1time, 90);
}

TEST_F(UserInfoMergeTest, TheEpisodeReplyUpdatesAListedEpisodeOrAddsIt) {
    user->setEpisodes(json(R"([{"episode": 1, "starcount": 30}, {"episode": 2, "starcount": 3}])"));
    // The raw pointer stays valid only because the reply updates the listed episode in place;
    // replacing the entry would leave it dangling.
    UserEpisode* second = user->episodes[1].get();
    user->setEpisodeData(json(R"({"episode": 2, "starcount": 9, "laststage": 27})"));
    EXPECT_EQ(user->episodes.size(), 2u);
    EXPECT_EQ(second->starcount, 9);
    EXPECT_EQ(second->laststage, 27);
    EXPECT_EQ(user->getCurrentEpisode(), 2);
    user->setEpisodeData(json(R"({"episode": 3})"));
    EXPECT_EQ(user->episodes.size(), 3u);
    EXPECT_EQ(user->getCurrentEpisode(), 3);
    // A JSON text as the whole reply has no members to read, so it must be ignored and not add an
    // episode.
    user->setEpisodeData(json(R"("episode")"));
    EXPECT_EQ(user->episodes.size(), 3u);
}

TEST_F(UserInfoMergeTest, FriendsPositionsComeAsTexts) {
    // Unlike the player's counters, which accept numbers and texts alike, these positions are read
    // from texts alone: "4" gives 4 and the number 4 gives 0. The bare 9 is no object and is
    // skipped.
    user->setFriendsEpisodeData(json(R"([{"A": "f1", "B": "4", "D": "61"}, {"A": "f2", "B": 4}, 9])"));
    ASSERT_EQ(user->friendEpisodes.size(), 2u);
    EXPECT_EQ(user->friendEpisodes[0].B, 4);
    EXPECT_EQ(user->friendEpisodes[0].D, 61);
    EXPECT_EQ(user->friendEpisodes[1].B, 0) << "a number where a text belongs reads as 0";
}

TEST_F(UserInfoMergeTest, TheLocalStoreRebuildsEpisodesStagesAndJigsaws) {
    send(R"({"cmd":"getUserEpisode","episode":"2"})");
    send(R"({"cmd":"stage/postStageStart","stage":"30","episode":"2","step":"1"})");
    // Stage 24 is completed without ever being started, which still stores three stars and the
    // time of 77 but no plays. Stage 30 is only started, so it has one play and no star.
    send(R"({"cmd":"stage/postStageCompleted","stage":"24","episode":"2","playtime":"77","piece":"0"})");
    send(R"({"cmd":"puzzle/postPuzzleUnlock","stage":"10","episode":"1","step":"2"})");
    user->friends.assign(2, FriendInfo{});
    user->bestStage = 3;

    user->setLocalUserinfoAll();
    // Two episodes come back although only episode 2 was requested, since the store already holds
    // episode 1.
    ASSERT_EQ(user->episodes.size(), 2u);
    EXPECT_EQ(user->getCurrentEpisode(), 2);
    EXPECT_EQ(user->currentEpisode->status, 1);
    // Emptied once the store has been read; the test of an unreadable store below shows that a
    // failed read leaves the friends in place.
    EXPECT_TRUE(user->friends.empty());
    ASSERT_EQ(user->stages.size(), 2u);
    EXPECT_EQ(recordRow(*user->stages[0]), (Row{24, 3, 0, 0, 0, 0, 77, 0}));
    EXPECT_EQ(recordRow(*user->stages[1]), (Row{30, 0, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(user->bestStage, 24) << "raised by the cleared stage, not by the one only started";
    ASSERT_NE(user->getPuzzleStage(10), nullptr);
    EXPECT_TRUE(user->getPuzzleStage(10)->unlock2);
}

TEST_F(UserInfoMergeTest, AnEpisodeLoadedOfflineBecomesCurrent) {
    send(R"({"cmd":"getUserEpisode","episode":"4"})");
    user->setLocalEpisodeData(4);
    // The second call finds episode 4 already listed, so it must not add it again; the size check
    // below expects one entry.
    user->setLocalEpisodeData(4);
    EXPECT_EQ(user->getCurrentEpisode(), 4);
    EXPECT_EQ(user->episodes.size(), 1u);
    user->setLocalEpisodeData(1);
    EXPECT_EQ(user->getCurrentEpisode(), 1);
    EXPECT_EQ(user->episodes.size(), 2u);
    user->setLocalEpisodeData(9);
    EXPECT_EQ(user->getCurrentEpisode(), 1) << "an episode the store does not hold changes nothing";
}

TEST_F(UserInfoMergeTest, AStoreThatCannotBeReadKeepsThePlayerState) {
    addStage(5, 3, 40);
    addPuzzle(10);
    user->episodes.push_back(UserEpisode::create());
    user->friends.assign(1, FriendInfo{});
    // With the tables gone the queries fail, which must not be confused with tables that hold no
    // rows: an empty result may replace the lists in memory, a failed one may not.
    runSql("DROP TABLE tbl_stage; DROP TABLE tbl_puzzle; DROP TABLE tbl_episode");
    user->setLocalUserinfoAll();
    user->updateLocalStage();
    user->updateLocalPuzzleStage();
    user->setLocalEpisodeData(1);
    EXPECT_EQ(user->stages.size(), 1u);
    EXPECT_EQ(user->puzzles.size(), 1u);
    EXPECT_EQ(user->episodes.size(), 1u);
    // setLocalUserinfoAll has to know that the read worked before it clears the friends, or a
    // broken store would cost the player this list too.
    EXPECT_EQ(user->friends.size(), 1u);
}

}  // namespace
