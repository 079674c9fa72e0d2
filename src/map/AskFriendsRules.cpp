/*
 * Computes the friend grid's geometry and turns selected cell tags into friends and joined id
 * lists. listsForTags builds on friendsForTags, so both skip the same tags and keep the same
 * order.
 */
#include "map/AskFriendsRules.h"

#include <algorithm>

AskFriendsRules::Corner AskFriendsRules::cellCorner(int index, int count) {
    // Rows are rounded up. Seven cells need three rows, so top is max(350, 430) - 20 = 410, and
    // index 4 lands at x 158, y 270.
    const int top = std::max(kGridHeight, ((count + kPerLine - 1) / kPerLine) * kCellSize + 10) - 20;
    return Corner{kCellStep * (index % kPerLine), top - kCellSize * (index / kPerLine)};
}

int AskFriendsRules::contentHeight(int count) {
    return std::max(kGridHeight, ((count + kPerLine - 1) / kPerLine) * kCellSize);
}

std::vector<FriendInfo> AskFriendsRules::friendsForTags(std::vector<int> tags,
                                                        const std::vector<FriendInfo>& friends) {
    // Sorting comes first because unique drops only neighbouring duplicates; a tag given twice
    // yields its friend once.
    std::sort(tags.begin(), tags.end());
    tags.erase(std::unique(tags.begin(), tags.end()), tags.end());
    std::vector<FriendInfo> picked;
    for (int tag : tags)
        if (tag >= 1 && tag <= static_cast<int>(friends.size())) picked.push_back(friends[tag - 1]);
    return picked;
}

AskFriendsRules::AskLists AskFriendsRules::listsForTags(std::vector<int> tags,
                                                        const std::vector<FriendInfo>& friends) {
    AskLists lists;
    for (const FriendInfo& friendInfo : friendsForTags(std::move(tags), friends)) {
        if (!lists.friendIdxList.empty()) lists.friendIdxList += ",";
        if (!lists.snsIdList.empty()) lists.snsIdList += ",";
        lists.friendIdxList += friendInfo.A;
        lists.snsIdList += friendInfo.B;
    }
    return lists;
}

std::string AskFriendsRules::markAsked(const std::string& askedTokens, const std::vector<FriendInfo>& asked) {
    std::string marked = askedTokens;
    for (const FriendInfo& friendInfo : asked) {
        // The same "[idx]" token the server's list uses.
        const std::string token = "[" + friendInfo.A + "]";
        // The brackets make the search exact: idx 1 is not found inside "[12]".
        if (marked.find(token) == std::string::npos) marked += token;
    }
    return marked;
}
