/*
 * Supplies the contacts, cells and send action that the inherited grid popup asks for through its
 * virtual methods.
 */
#include "map/InviteRequest.h"

#include <new>

#include "core/FacebookUtil.h"
#include "map/AskFriendsRules.h"
#include "map/InviteListItem.h"

InviteRequest* InviteRequest::create() {
    auto* popup = new (std::nothrow) InviteRequest();
    return loom::finishCreate(popup, popup && popup->initWithFrame());
}

void InviteRequest::collectFriends() {
    invites.clear();
    for (const auto& contact : FacebookUtil::getInstance()->invites) {
        if (!contact) continue;
        // The size is read before the push, so the first contact tests 0 and skipped nulls use up
        // no place. The mark is written to the service's own shared contact, replacing any earlier
        // one.
        contact->selected = static_cast<int>(invites.size()) < AskFriendsRules::kMaxSelected;
        invites.push_back(contact);
    }
}

ListViewItem* InviteRequest::makeCell(int index) {
    return InviteListItem::create(*invites[index]);
}

void InviteRequest::onInviteRequest() {
    if (!beginSend()) return;
    FacebookUtil::getInstance()->fbInviteRequest();
    result = Result();
    onClose();
}
