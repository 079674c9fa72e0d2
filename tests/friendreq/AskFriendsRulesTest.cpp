/*
 * Checks the plain calculations behind the friend grid with tables of input and expected output,
 * with no popup or scene. They cover where a cell sits, how high the content is, which friends a
 * set of selected tags stands for, and how the text of friends already asked grows. Tags count
 * from 1 while cell indexes count from 0.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "map/AskFriendsRules.h"

namespace {

// Friend i carries 100 + i and "sns" + i, so an expected text such as "103" or "sns3" names the
// friend directly.
std::vector<FriendInfo> friendsNumbered(int count) {
    std::vector<FriendInfo> friends;
    for (int i = 1; i <= count; ++i) {
        FriendInfo buddy;
        buddy.A = std::to_string(100 + i);
        buddy.B = "sns" + std::to_string(i);
        buddy.C = "Friend " + std::to_string(i);
        friends.push_back(buddy);
    }
    return friends;
}

TEST(AskFriendsRulesTest, CellsSitThreeToALineFromTheTopOfTheContent) {
    struct Case {
        int count;
        int index;
        int x;
        int y;
    };
    const Case cases[] = {
        {1, 0, 0, 330},    {3, 0, 0, 330},     {3, 1, 158, 330}, {3, 2, 316, 330},
        {6, 3, 0, 190},    {9, 8, 316, 130},   {10, 0, 0, 550},  {10, 9, 0, 130},
        {10, 5, 316, 410}, {50, 49, 158, 130}, {0, 0, 0, 330},
    };
    for (const Case& c : cases) {
        const AskFriendsRules::Corner corner = AskFriendsRules::cellCorner(c.index, c.count);
        EXPECT_EQ(corner.x, c.x) << c.count << " friends, cell " << c.index;
        EXPECT_EQ(corner.y, c.y) << c.count << " friends, cell " << c.index;
    }
}

// The height is 140 for each started line of three, but at least 350. Seven friends need three
// lines, 420; three friends need one, 140, which is raised to 350.
TEST(AskFriendsRulesTest, ContentIsAtLeastTheGridHigh) {
    struct Case {
        int count;
        int height;
    };
    const Case cases[] = {{0, 350}, {3, 350}, {7, 420}, {10, 560}, {50, 2380}};
    for (const Case& c : cases) EXPECT_EQ(AskFriendsRules::contentHeight(c.count), c.height) << c.count;
}

// The order of the tags doesn't matter, repeats count once, and tags outside 1 to 5 are skipped:
// {0, 6, -1, 5} leaves only friend 5.
TEST(AskFriendsRulesTest, SelectedTagsGiveListsInTagOrder) {
    struct Case {
        std::vector<int> tags;
        std::string indexes;
        std::string ids;
    };
    const Case cases[] = {
        {{1, 3}, "101,103", "sns1,sns3"},
        {{3, 1}, "101,103", "sns1,sns3"},
        {{2}, "102", "sns2"},
        {{}, "", ""},
        {{1, 1, 2}, "101,102", "sns1,sns2"},
        {{0, 6, -1, 5}, "105", "sns5"},
        {{5, 4, 3, 2, 1}, "101,102,103,104,105", "sns1,sns2,sns3,sns4,sns5"},
    };
    const std::vector<FriendInfo> friends = friendsNumbered(5);
    for (const Case& c : cases) {
        const AskFriendsRules::AskLists lists = AskFriendsRules::listsForTags(c.tags, friends);
        EXPECT_EQ(lists.friendIdxList, c.indexes);
        EXPECT_EQ(lists.snsIdList, c.ids);
    }
}

// A friend is appended in brackets unless already there, and the existing text keeps its order:
// "[900][102]" with friend 2 stays as it is.
TEST(AskFriendsRulesTest, AskedFriendsAreMarkedOnce) {
    struct Case {
        std::string before;
        std::vector<int> asked;
        std::string after;
    };
    const Case cases[] = {
        {"", {1}, "[101]"},
        {"", {1, 2}, "[101][102]"},
        {"[101]", {1, 3}, "[101][103]"},
        {"[900][102]", {2}, "[900][102]"},
        {"[7]", {}, "[7]"},
    };
    const std::vector<FriendInfo> friends = friendsNumbered(3);
    for (const Case& c : cases) {
        std::vector<FriendInfo> asked;
        // The table numbers friends from 1, the vector from 0.
        for (int number : c.asked) asked.push_back(friends[number - 1]);
        EXPECT_EQ(AskFriendsRules::markAsked(c.before, asked), c.after) << c.before;
    }
}

}  // namespace
