/*
 * Pins down the rules behind the ranking on the stage cards, without showing a card. Server rows
 * in JSON become StageRankInfo entries, named with the help of the player's own data and friends
 * list; other rules find the player's row, place the rows, choose their rank marks and build a
 * ranking from the local record. The cases are tables of input and expected output, and the player
 * they refer to is set up anew for each test.
 */
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "core/UserInfo.h"
#include "core/UserStage.h"
#include "stage/RankingRules.h"

namespace {

rapidjson::Document parse(const char* text) {
    rapidjson::Document document;
    document.Parse(text);
    return document;
}

// Writes without spaces and in member order, so the result can be compared with a literal text.
std::string compact(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return buffer.GetString();
}

class RankingRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The player is a singleton, so dropping it first keeps friends and names of an earlier
        // test out of the cases.
        UserInfo::destroyInstance();
        user = UserInfo::getInstance();
        user->userIdx = "77";
        user->userId = "sns-77";
        FriendInfo known;
        // A is matched with a row's own A, B is the sns id and C the name the row should show.
        known.A = "12";
        known.B = "sns-12";
        known.C = "Mira Lenz";
        user->friends.push_back(known);
    }
    void TearDown() override { UserInfo::destroyInstance(); }

    UserInfo* user = nullptr;
};

TEST_F(RankingRulesTest, RowsAreNamedAfterWhoPlayed) {
    struct RowCase {
        const char* name;
        const char* row;
        std::string playerName;
        StageRankInfo expected;
    };
    // The idx decides the name: the player's own gives the player's name or "Me", a friend's gives
    // the friend's name, and others give "Friend" with no sns id. Star and time are accepted as
    // numbers or as numeric texts, but an idx sent as the number 77 reads as empty, so even the
    // own row then counts as a stranger's.
    const RowCase cases[] = {
        {"own row with a name", R"({"A":"77","B":3,"C":95})", "Juno", {"77", "sns-77", "Juno", 3, 95}},
        {"own row without a name", R"({"A":"77","B":3,"C":95})", "", {"77", "sns-77", "Me", 3, 95}},
        {"known friend", R"({"A":"12","B":3,"C":61})", "Juno", {"12", "sns-12", "Mira Lenz", 3, 61}},
        {"stranger", R"({"A":"40","B":3,"C":200})", "Juno", {"40", "", "Friend", 3, 200}},
        {"fields missing", R"({})", "Juno", {"", "", "Friend", 0, 0}},
        {"numbers sent as texts",
         R"({"A":"12","B":"3","C":"61"})",
         "Juno",
         {"12", "sns-12", "Mira Lenz", 3, 61}},
        {"idx sent as a number", R"({"A":77,"B":3,"C":95})", "Juno", {"", "", "Friend", 3, 95}},
        {"not an object", R"(5)", "Juno", {"", "", "Friend", 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        user->name = c.playerName;
        const rapidjson::Document row = parse(c.row);
        const StageRankInfo info = RankingRules::rowOf(row, *user);
        EXPECT_EQ(info.userIdx, c.expected.userIdx);
        EXPECT_EQ(info.snsId, c.expected.snsId);
        EXPECT_EQ(info.name, c.expected.name);
        EXPECT_EQ(info.star, c.expected.star);
        EXPECT_EQ(info.playTime, c.expected.playTime);
    }
}

TEST_F(RankingRulesTest, OwnRowIsTheLastRowWithThePlayersIdx) {
    struct OwnCase {
        const char* rows;
        std::string userIdx;
        int own;
    };
    // With two matching rows the later one wins, here index 2. Zero is also the answer when
    // nothing matches, so it does not prove that row 0 is the player's. An empty idx matches no
    // row, not even one whose A is empty, and an object in place of an array gives 0 as well.
    const OwnCase cases[] = {
        {R"([{"A":"1"},{"A":"77"},{"A":"3"}])", "77", 1},
        {R"([{"A":"77"},{"A":"2"},{"A":"77"}])", "77", 2},
        {R"([{"A":"1"},{"A":"2"}])", "77", 0},
        {R"([{"B":1},{"A":""}])", "", 0},
        {R"([])", "77", 0},
        {R"({"A":"77"})", "77", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        EXPECT_EQ(RankingRules::ownRowIndex(parse(c.rows), c.userIdx), c.own);
    }
}

TEST_F(RankingRulesTest, RowsStackFromTheTopInLandscapeAndSideBySideInPortrait) {
    struct PlaceCase {
        int index;
        int count;
        bool landscape;
        loom::Vec2 at;
    };
    // In landscape a row is 87 high and sits at the list's length less 87 per index: row 1 of 3 is
    // at 425 - 87 = 338, row 5 of 6 at 522 - 435 = 87. In portrait x goes from 10 to 290 over two
    // rows, while y stays at 125.
    const PlaceCase cases[] = {
        {0, 3, true, {0, 425}}, {1, 3, true, {0, 338}},   {2, 3, true, {0, 251}},    {0, 6, true, {0, 522}},
        {5, 6, true, {0, 87}},  {0, 3, false, {10, 125}}, {2, 3, false, {290, 125}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + " of " + std::to_string(c.count));
        EXPECT_EQ(RankingRules::rowPosition(c.index, c.count, c.landscape), c.at);
    }
    // The length is 87 per row but at least 425: four rows need 348 and get 425, five need 435 and
    // get it.
    const int lengths[][2] = {{0, 425}, {1, 425}, {3, 425}, {4, 425}, {5, 435}, {6, 522}};
    for (const auto& length : lengths) EXPECT_EQ(RankingRules::landscapeLength(length[0]), length[1]);
}

TEST_F(RankingRulesTest, FirstThreeRowsShowMedalsTheRestANumber) {
    const std::pair<int, const char*> marks[] = {{0, "images/popup/stage/icon_rank1.png"},
                                                 {1, "images/popup/stage/icon_rank2.png"},
                                                 {2, "images/popup/stage/icon_rank3.png"},
                                                 {3, "images/popup/stage/icon_rank_bg.png"},
                                                 {9, "images/popup/stage/icon_rank_bg.png"}};
    for (const auto& [row, picture] : marks) {
        EXPECT_EQ(RankingRules::rankMarkPicture(row), picture) << row;
        EXPECT_EQ(RankingRules::hasMedal(row), row < 3) << row;
    }
}

TEST_F(RankingRulesTest, OfflineRankingHoldsTheOwnRecordOnlyWhenItCounts) {
    struct OfflineCase {
        const char* name;
        bool hasRecord;
        int star;
        int playtime;
        std::string userIdx;
        std::string expected;
    };
    // A record counts when it has both stars and a time; otherwise the result is an empty array,
    // not null. The last idx contains quotes and has to come back escaped as one string, leaving B
    // at 3.
    const OfflineCase cases[] = {
        {"no record", false, 0, 0, "77", "[]"},
        {"never cleared", true, 0, 80, "77", "[]"},
        {"no time", true, 3, 0, "77", "[]"},
        {"cleared", true, 3, 80, "77", R"([{"A":"77","B":3,"C":80}])"},
        {"an idx that would bend hand-made JSON", true, 3, 80, "7\",\"B\":9,\"x\":\"",
         R"([{"A":"7\",\"B\":9,\"x\":\"","B":3,"C":80}])"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UserStage record;
        record.stage = 4;
        record.star = c.star;
        record.playtime = c.playtime;
        rapidjson::Document rows;
        // A null record stands for a stage with no entry at all.
        RankingRules::offlineRanking(c.hasRecord ? &record : nullptr, c.userIdx, rows);
        ASSERT_TRUE(rows.IsArray());
        EXPECT_EQ(compact(rows), c.expected);
    }
}

}  // namespace
