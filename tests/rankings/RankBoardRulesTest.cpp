/*
 * Checks the rules behind the rankings board as plain functions, with no scene or network: reading
 * a reply into rows, choosing the podium, numbering rows, spotting the player's own entry, and
 * placing and styling the parts. Most tests walk a table of inputs and expected results. The rows
 * made by rowsOf() carry server ranks that differ from their places, so a podium that used the
 * wrong one would fail.
 */
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "map/RankBoardRules.h"
#include "map/RankCategory.h"

namespace {

rapidjson::Document parse(const char* text) {
    rapidjson::Document document;
    document.Parse(text);
    return document;
}

// The fields compared for an entry. The type is checked apart from these, since it is 0 on a
// freshly read row and the board's category once an entry is made for display.
struct Expected {
    std::string userId;
    int amount;
    std::string name;
    int rank;
};

TEST(RankBoardRulesTest, ReadsTheRankingOfAReplyAndNothingElse) {
    struct Case {
        const char* label;
        bool ok;
        const char* reply;
        std::vector<Expected> rows;
    };
    // Bad input degrades in steps: a failed request gives no rows even when its reply holds valid
    // ones, an element that is no object is skipped, and an object with missing or mistyped fields
    // still makes a row with empty text and zeros. The amount is more lenient, since the string
    // "12" reads as 12.
    const Case cases[] = {
        {"two entries in reply order",
         true,
         R"({"ranklist":[{"userid":"b","amount":40,"name":"Bo Lee","rank":2},
                        {"userid":"a","amount":90,"name":"Al","rank":1}]})",
         {{"b", 40, "Bo Lee", 2}, {"a", 90, "Al", 1}}},
        {"failed request", false, R"({"ranklist":[{"userid":"a","amount":9,"name":"A","rank":1}]})", {}},
        {"no ranklist", true, R"({"result":1})", {}},
        {"ranklist not an array", true, R"({"ranklist":{"userid":"a"}})", {}},
        {"reply not an object", true, R"([1,2,3])", {}},
        {"empty ranklist", true, R"({"ranklist":[]})", {}},
        {"missing fields", true, R"({"ranklist":[{}]})", {{"", 0, "", 0}}},
        {"mistyped fields",
         true,
         R"({"ranklist":[{"userid":7,"amount":"12","name":null,"rank":[1]}]})",
         {{"", 12, "", 0}}},
        {"elements that are no objects are skipped",
         true,
         R"({"ranklist":[3,"x",null,{"userid":"c","amount":5,"name":"Cy","rank":3},[]]})",
         {{"c", 5, "Cy", 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const rapidjson::Document reply = parse(c.reply);
        const std::vector<RankListInfo> rows = RankBoardRules::readRows(c.ok, reply);
        ASSERT_EQ(rows.size(), c.rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].userId, c.rows[i].userId);
            EXPECT_EQ(rows[i].amount, c.rows[i].amount);
            EXPECT_EQ(rows[i].name, c.rows[i].name);
            EXPECT_EQ(rows[i].rank, c.rows[i].rank);
            // A reply does not say which board it is for, so the type stays 0 here.
            EXPECT_EQ(rows[i].type, 0);
        }
    }
}

std::vector<RankListInfo> rowsOf(int count) {
    std::vector<RankListInfo> rows;
    for (int i = 0; i < count; ++i) {
        RankListInfo row;
        row.userId = "u" + std::to_string(i + 1);
        row.amount = 100 - i;
        row.name = "Player " + std::to_string(i + 1);
        row.rank = 10 + i;  // the podium does not use the server's rank
        rows.push_back(row);
    }
    return rows;
}

TEST(RankBoardRulesTest, PodiumTakesTheFirstThreeOrThePlayerAlone) {
    struct Case {
        int rows;
        int category;
        std::vector<Expected> podium;
    };
    // With no rows the player stands in alone, named "Me", at rank 1 with the amount passed in
    // (77). Otherwise the first three rows at most are taken and numbered by position: five rows
    // give ranks 1, 2, 3 although the rows themselves say 10, 11, 12.
    const Case cases[] = {
        {0, RANK_CATEGORY_STAGE, {{"me", 77, "Me", 1}}},
        {0, RANK_CATEGORY_JIGSAW, {{"me", 77, "Me", 1}}},
        {1, RANK_CATEGORY_STAGE, {{"u1", 100, "Player 1", 1}}},
        {2, RANK_CATEGORY_JIGSAW, {{"u1", 100, "Player 1", 1}, {"u2", 99, "Player 2", 2}}},
        {5,
         RANK_CATEGORY_STAGE,
         {{"u1", 100, "Player 1", 1}, {"u2", 99, "Player 2", 2}, {"u3", 98, "Player 3", 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        const std::vector<RankListInfo> podium =
            RankBoardRules::podiumEntries(rowsOf(c.rows), c.category, "me", 77);
        ASSERT_EQ(podium.size(), c.podium.size());
        for (size_t i = 0; i < podium.size(); ++i) {
            EXPECT_EQ(podium[i].userId, c.podium[i].userId);
            EXPECT_EQ(podium[i].amount, c.podium[i].amount);
            EXPECT_EQ(podium[i].name, c.podium[i].name);
            EXPECT_EQ(podium[i].rank, c.podium[i].rank);
            EXPECT_EQ(podium[i].type, c.category);
        }
    }
}

TEST(RankBoardRulesTest, RowKeepsTheServersRankOrFallsBackToItsPlace) {
    struct Case {
        int serverRank;
        int k;
        int shown;
    };
    // A positive server rank wins over the place k, so {12, 5} shows 12. Zero and negative ranks
    // count as none, so {-3, 6} shows 6.
    const Case cases[] = {{0, 5, 5}, {12, 5, 12}, {4, 4, 4}, {0, 9, 9}, {-3, 6, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.serverRank);
        RankListInfo row;
        row.userId = "x";
        row.rank = c.serverRank;
        const RankListInfo entry = RankBoardRules::rowEntry(row, RANK_CATEGORY_JIGSAW, c.k);
        EXPECT_EQ(entry.rank, c.shown);
        EXPECT_EQ(entry.type, RANK_CATEGORY_JIGSAW);
        EXPECT_EQ(entry.userId, "x");
    }
}

TEST(RankBoardRulesTest, OwnEntryNeedsAMatchingId) {
    struct Case {
        const char* entry;
        const char* own;
        bool isOwn;
    };
    // Two empty ids are equal as text but still do not match; otherwise a player without an id
    // would own each entry that lacks one.
    const Case cases[] = {{"42", "42", true}, {"42", "43", false}, {"", "", false}, {"", "42", false}};
    for (const Case& c : cases)
        EXPECT_EQ(RankBoardRules::isOwn(c.entry, c.own), c.isOwn) << c.entry << "/" << c.own;
}

TEST(RankBoardRulesTest, ListGeometryFollowsTheScreen) {
    struct Case {
        int height, inset;
        bool landscape;
        int list;
        float y;
    };
    // Landscape ignores the inset and gives 390 at height 640. Portrait takes 280 and the inset
    // off the height: 1100 - 280 - 50 = 770. The y is the list height plus 214, negated, so 770
    // gives -984.
    const Case cases[] = {
        {640, 0, true, 390, -604},
        {640, 50, true, 390, -604},
        {1100, 0, false, 820, -1034},
        {1100, 50, false, 770, -984},
    };
    for (const Case& c : cases) {
        // Height and inset are folded into one number, so each case has its own label: 640 and 50
        // trace as 6450.
        SCOPED_TRACE(c.height * 10 + c.inset);
        EXPECT_EQ(RankBoardRules::listHeight(c.height, c.inset, c.landscape), c.list);
        EXPECT_EQ(RankBoardRules::listY(c.list), c.y);
    }
}

TEST(RankBoardRulesTest, ContentAndRowsStackDownFromThePodium) {
    struct Case {
        int rows, list, content, podiumTop, fourthTop, fifthTop;
    };
    // Content needs 68 per row plus 40 but is never shorter than the list: five rows need 380 and
    // get 390, ten need 720. The podium top sits 8 above the content height. Row 4 starts 244
    // below that height and each further row 68 lower, so for 720 rows 4 and 5 are at 476 and 408.
    const Case cases[] = {
        {0, 390, 390, 398, 146, 78},
        {5, 390, 390, 398, 146, 78},
        {10, 390, 720, 728, 476, 408},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        const int content = RankBoardRules::contentHeight(c.rows, c.list);
        EXPECT_EQ(content, c.content);
        EXPECT_EQ(RankBoardRules::podiumTop(content), c.podiumTop);
        EXPECT_EQ(RankBoardRules::rowTop(content, 4), c.fourthTop);
        EXPECT_EQ(RankBoardRules::rowTop(content, 5), c.fifthTop);
    }
}

TEST(RankBoardRulesTest, PodiumLookAndBoardIconByRankAndBoard) {
    struct Case {
        int rank;
        const char* style;
        const char* medal;
    };
    // Ranks beyond the podium, such as 7, take the look of third place.
    const Case cases[] = {{1, "popup_txt_015", "images/navigate/icon_rank1.png"},
                          {2, "popup_txt_014", "images/navigate/icon_rank2.png"},
                          {3, "popup_txt_016", "images/navigate/icon_rank3.png"},
                          {7, "popup_txt_016", "images/navigate/icon_rank3.png"}};
    for (const Case& c : cases) {
        EXPECT_STREQ(RankBoardRules::podiumStyle(c.rank), c.style);
        EXPECT_STREQ(RankBoardRules::medalPicture(c.rank), c.medal);
    }
    EXPECT_STREQ(RankBoardRules::boardIcon(RANK_CATEGORY_STAGE), "images/navigate/icon_stage.png");
    EXPECT_STREQ(RankBoardRules::boardIcon(RANK_CATEGORY_JIGSAW), "images/navigate/icon_puzzle.png");
    // A category that is neither board falls back to the stage icon.
    EXPECT_STREQ(RankBoardRules::boardIcon(0), "images/navigate/icon_stage.png");
}

}  // namespace
