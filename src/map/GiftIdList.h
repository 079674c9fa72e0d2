#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/FriendInfo.h"
#include "core/InboxInfo.h"

// The friend index and social id lists the bulk gift commands take, each a single text joined
// with ",". The inbox view and the send grid collect them here, without a screen.
class GiftIdList {
public:
    std::string indexes;
    std::string snsIds;

    bool isEmpty() const { return indexes.empty() || snsIds.empty(); }
    // Appends one friend to both lists.
    void add(const std::string& friendIdx, const std::string& snsId);

    // One entry after another, the way the server reads them; no entry is ever cut short.
    static void append(std::string& list, const std::string& entry);
    // Every inbox entry of exactly this type ("SEND" or "GIFT"), in the inbox's order.
    static GiftIdList ofType(const std::vector<std::shared_ptr<InboxInfo>>& inbox, const std::string& type);
    // The friends behind the selected cell tags (1-based); tags outside the list are skipped.
    static GiftIdList ofTags(const std::vector<FriendInfo>& friends, const std::vector<int>& tags);
};
