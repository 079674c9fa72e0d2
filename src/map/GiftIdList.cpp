#include "map/GiftIdList.h"

void GiftIdList::append(std::string& list, const std::string& entry) {
    if (list.empty()) {
        list = entry;
        return;
    }
    // Joined whole: a formatter's fixed buffer would cut the last id in half once some fifty
    // friends are chosen, and the server would hear of a friend who does not exist.
    list += ',';
    list += entry;
}

void GiftIdList::add(const std::string& friendIdx, const std::string& snsId) {
    append(indexes, friendIdx);
    append(snsIds, snsId);
}

GiftIdList GiftIdList::ofType(const std::vector<std::shared_ptr<InboxInfo>>& inbox, const std::string& type) {
    GiftIdList lists;
    for (const auto& entry : inbox)
        if (entry && entry->type == type) lists.add(entry->friendIdx, entry->snsId);
    return lists;
}

GiftIdList GiftIdList::ofTags(const std::vector<FriendInfo>& friends, const std::vector<int>& tags) {
    GiftIdList lists;
    const int count = static_cast<int>(friends.size());
    for (int tag : tags) {
        if (tag < 1 || tag > count) continue;
        const FriendInfo& chosen = friends[tag - 1];
        lists.add(chosen.A, chosen.B);
    }
    return lists;
}
