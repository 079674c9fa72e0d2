/*
 * Keeps the contact's id and leaves the drawing to the inherited buildCell, passing it the name,
 * picture address and mark.
 */
#include "map/InviteListItem.h"

#include <new>

#include "foundation/CustomCheckBox.h"

InviteListItem* InviteListItem::create(const InviteInfo& info) {
    auto* cell = new (std::nothrow) InviteListItem();
    return loom::finishCreate(cell, cell && cell->initWithParams(info));
}

bool InviteListItem::initWithParams(const InviteInfo& info) {
    id = info.id;
    return buildCell(info.name, info.photoUrl, info.selected);
}
