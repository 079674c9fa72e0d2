#pragma once

#include <string>

#include "core/InviteInfo.h"
#include "map/SendListItem.h"

// One cell of the invite popup: the friend cell of the send grid, built from a contact who could
// be invited, marked as the contact's selection says, with the contact's own picture address.
class InviteListItem : public SendListItem {
public:
    static InviteListItem* create(const InviteInfo& info);
    const char* typeName() const override { return "InviteListItem"; }

    virtual bool initWithParams(const InviteInfo& info);
    using SendListItem::initWithParams;

    std::string id;
};
