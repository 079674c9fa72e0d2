#pragma once

#include <memory>
#include <vector>

#include "core/InviteInfo.h"
#include "map/FriendGridPopup.h"

// The invite popup: the contacts the gift service lists as could-be players, in the grid of the
// ask-for-wands popup with the first fifty marked, and a send button that opens the platform's
// invite dialog. Nothing in the game opens it yet.
class InviteRequest : public FriendGridPopup {
public:
    static InviteRequest* create();
    const char* typeName() const override { return "InviteRequest"; }

    // Opens the invite dialog, whichever contacts are marked (the dialog picks its own), and closes.
    void onInviteRequest();

    const std::vector<std::shared_ptr<InviteInfo>>& getInvites() const { return invites; }

protected:
    void collectFriends() override;
    int cellCount() const override { return static_cast<int>(invites.size()); }
    ListViewItem* makeCell(int index) override;
    void onSendButton() override { onInviteRequest(); }

private:
    std::vector<std::shared_ptr<InviteInfo>> invites;
};
