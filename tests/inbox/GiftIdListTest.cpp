/*
 * Checks how friend tags and inbox entries turn into two parallel comma-separated lists, one of
 * friend indexes and one of sns ids. One path picks friends by tag, the other picks inbox entries
 * by type, and both must keep the two lists in step. No scene or queue is needed, as the lists are
 * built from plain data.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "map/GiftIdList.h"

namespace {

FriendInfo friendOf(const std::string& idx, const std::string& snsId) {
    FriendInfo info;
    info.A = idx;
    info.B = snsId;
    return info;
}

std::shared_ptr<InboxInfo> entry(const std::string& type, const std::string& idx) {
    auto info = std::make_shared<InboxInfo>();
    info->type = type;
    info->friendIdx = idx;
    info->snsId = "fb" + idx;
    return info;
}

// Tags count from 1, so tag 2 is friends[1], "b". With three friends, {0, 4, 3, -1} leaves only
// tag 3, and the skipped tags leave no stray commas behind.
TEST(GiftIdListTest, SelectedTagsGiveListsInTagOrder) {
    const std::vector<FriendInfo> friends = {friendOf("a", "fa"), friendOf("b", "fb"), friendOf("c", "fc")};
    const struct {
        const char* name;
        std::vector<int> tags;
        const char* indexes;
        const char* ids;
    } cases[] = {
        {"three friends", {1, 2, 3}, "a,b,c", "fa,fb,fc"},
        {"one friend, no comma", {2}, "b", "fb"},
        {"tags outside the list skipped", {0, 4, 3, -1}, "c", "fc"},
        {"nothing selected", {}, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const GiftIdList lists = GiftIdList::ofTags(friends, c.tags);
        EXPECT_EQ(lists.indexes, c.indexes);
        EXPECT_EQ(lists.snsIds, c.ids);
        EXPECT_EQ(lists.isEmpty(), std::string(c.indexes).empty());
    }
}

TEST(GiftIdListTest, InboxEntriesOfOneTypeOnly) {
    // The type must match exactly: "send" and "SEND " stay out of the SEND list, and the null
    // entry is passed over.
    const std::vector<std::shared_ptr<InboxInfo>> inbox = {entry("SEND", "1"),  entry("GIFT", "2"),
                                                           entry("SEND", "3"),  entry("send", "4"),
                                                           entry("SEND ", "5"), nullptr};
    const struct {
        const char* type;
        const char* indexes;
        const char* ids;
    } cases[] = {
        {"SEND", "1,3", "fb1,fb3"},
        {"GIFT", "2", "fb2"},
        {"OTHER", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const GiftIdList lists = GiftIdList::ofType(inbox, c.type);
        EXPECT_EQ(lists.indexes, c.indexes);
        EXPECT_EQ(lists.snsIds, c.ids);
    }
}

// Fifty ids of 16 digits and 49 commas make 849 characters, so a list cut at 511 would fail.
TEST(GiftIdListTest, FiftyLongIdsStayWhole) {
    std::vector<FriendInfo> friends;
    std::vector<int> tags;
    for (int i = 1; i <= 50; ++i) {
        friends.push_back(friendOf(std::to_string(100000 + i), std::to_string(1000000000000000LL + i)));
        tags.push_back(i);
    }
    const GiftIdList lists = GiftIdList::ofTags(friends, tags);
    EXPECT_GT(lists.snsIds.size(), 511u);
    // The last 17 characters are one comma and the whole 16-digit last id.
    EXPECT_EQ(lists.snsIds.substr(lists.snsIds.size() - 17), ",1000000000000050");
    EXPECT_EQ(std::count(lists.indexes.begin(), lists.indexes.end(), ','), 49);
}

}  // namespace
