#pragma once

#include <vector>

#include "core/FriendInfo.h"
#include "map/FriendGridPopup.h"

// The popup in which a player out of wands asks friends for wands: the friends not asked yet in a
// grid of three per line, all selected, a check-all line and a send button. The out-of-wands offer
// opens it through OfferHooks::askFriends; the gift service sends the request.
class SendRequest : public FriendGridPopup {
public:
    static SendRequest* create();
    const char* typeName() const override { return "SendRequest"; }

    void onSendRequest();

    const std::vector<FriendInfo>& getAskableFriends() const { return askableFriends; }

protected:
    void collectFriends() override;
    int cellCount() const override { return static_cast<int>(askableFriends.size()); }
    ListViewItem* makeCell(int index) override;
    void onSendButton() override { onSendRequest(); }

private:
    // Asks the selected friends once, and keeps them out of the next popup.
    void askSelectedFriends();

    std::vector<FriendInfo> askableFriends;
};
