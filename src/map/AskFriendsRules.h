#pragma once

#include <string>
#include <vector>

#include "core/FriendInfo.h"

// The sums of the ask-for-wands popup, apart from its nodes: where each friend cell sits in the
// grid, which friends the selected cells stand for, and the asked list the player holds until the
// server sends it again. SendRequest and its tests use it.
class AskFriendsRules {
public:
    static constexpr int kMaxSelected = 50;
    static constexpr int kGridWidth = 480;
    static constexpr int kGridHeight = 350;
    static constexpr int kCellSize = 140;
    static constexpr int kCellStep = 158;
    static constexpr int kPerLine = 3;

    struct Corner {
        int x = 0;
        int y = 0;
    };
    struct AskLists {
        std::string friendIdxList;
        std::string snsIdList;
    };

    // Top-left corner of cell `index` (from 0) among `count` cells, in the grid's content.
    static Corner cellCorner(int index, int count);
    // Height of the grid's content for `count` cells.
    static int contentHeight(int count);
    // The friends behind the cell tags (1-based, taken in ascending order whatever order they come
    // in), joined with ","; tags outside the list are skipped.
    static AskLists listsForTags(std::vector<int> tags, const std::vector<FriendInfo>& friends);
    // The friends of the selected tags.
    static std::vector<FriendInfo> friendsForTags(std::vector<int> tags,
                                                  const std::vector<FriendInfo>& friends);
    // The asked list with a token for each friend not in it yet, so that the next popup leaves
    // them out before the server's own list comes back.
    static std::string markAsked(const std::string& askedTokens, const std::vector<FriendInfo>& asked);
};
