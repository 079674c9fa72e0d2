#pragma once

#include <string>

#include "foundation/ListViewItem.h"
#include "map/InviteListInfo.h"

class SpriteButton;

// An invite card: a contact's picture and short name with an Invite button that opens the
// platform's invite dialog once.
class InviteItem : public ListViewItem {
public:
    static constexpr const char* kCard = "images/navigate/cbg_invite.png";
    static constexpr const char* kInviteButton = "images/common/btn/br_s.png";

    static InviteItem* create(const InviteListInfo& info);
    ~InviteItem() override;
    const char* typeName() const override { return "InviteItem"; }

    virtual bool initWithParams(const InviteListInfo& info);
    void onInviteHandler();

    std::string id;
    loom::RefPtr<SpriteButton> inviteButton;
};
