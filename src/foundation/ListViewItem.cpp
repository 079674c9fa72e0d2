/*
 * Gives list rows their default behaviour: a built flag set by onInit, no selection state, and a
 * pick that is announced through the event dispatcher.
 */
#include "foundation/ListViewItem.h"

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "foundation/ListItemCheck.h"

ListViewItem* ListViewItem::create() {
    return loom::createAutoreleased<ListViewItem>();
}

ListViewItem::~ListViewItem() {
    itemBuilt = false;
    if (loom::Director* director = loom::Director::peekInstance())
        director->getEventDispatcher()->removeListenersForTarget(this, false);
}

bool ListViewItem::isSelect() {
    // A row that does not override this never appears in the list's selected tags.
    return false;
}

void ListViewItem::onInit() {
    itemBuilt = true;
}

void ListViewItem::onSelect(bool) {}

void ListViewItem::onCheckHandler() {
    // The list's answer may rebuild or drop rows, this one included.
    loom::RefPtr<ListViewItem> keep(this);
    // Lives on the stack, so listeners must not keep the pointer after the dispatch.
    ListItemCheck check{getTag(), this};
    getEventDispatcher()->dispatchCustomEvent(kCheckEvent, &check);
}
