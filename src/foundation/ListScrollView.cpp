/*
 * Turns scrolling into lazy building of rows and keeps their selection. Scroll events and entering
 * the scene lead to one pass that converts the scrolled distance into a range of rows, calls
 * onInit on the unbuilt ones in it and, when asked, switches visibility. A row's pick arrives as a
 * dispatcher event and ends in onSelect calls on the rows. Both paths find rows by tag, so a row
 * takes part only if its tag lies in 1..itemCount. initWithParams has to run first, since it sets
 * the sizes and hooks up both kinds of event.
 */
#include "foundation/ListScrollView.h"

#include <cmath>

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "foundation/ListItemCheck.h"
#include "foundation/ListViewItem.h"
#include "foundation/ListWindow.h"

ListScrollView* ListScrollView::create(int width, int height, int itemSize, int count, Direction direction,
                                       int perLine, int endMargin) {
    auto* list = new (std::nothrow) ListScrollView();
    return loom::finishCreate(
        list, list && list->initWithParams(width, height, itemSize, count, direction, perLine, endMargin));
}

// Until initWithParams runs, itemCount and scrollListenerId are 0, so entering the scene builds
// nothing.
ListScrollView* ListScrollView::create() {
    return loom::createAutoreleased<ListScrollView>();
}

ListScrollView::~ListScrollView() {
    removeEventListener(scrollListenerId);
    if (loom::Director* director = loom::Director::peekInstance())
        director->getEventDispatcher()->removeListenersForTarget(this, false);
}

bool ListScrollView::initWithParams(int width, int height, int size, int count, Direction direction,
                                    int rowsPerLine, int endMargin) {
    // A list made by the plain create() is already a working scroll view.
    if (!getInnerContainer() && !init()) return false;
    viewWidth = width;
    viewHeight = height;
    itemSize = size;
    itemCount = count;
    perLine = rowsPerLine;

    setClippingEnabled(true);
    setBounceEnabled(true);
    setDirection(direction);
    setContentSize(loom::Size2(width, height));
    setInnerContainerSize(loom::Size2(width, height));
    setScrollBarEnabled(false);

    // Seven rows at three per line need 3 lines; with a size of 100 and an endMargin of 20 the
    // content is 320 long.
    const float contentLength = endMargin + static_cast<float>(ListWindow::lineCount(count, perLine)) * size;
    if (direction == Direction::Horizontal) {
        setInnerContainerSize(loom::Size2(contentLength, height));
    } else {
        setInnerContainerSize(loom::Size2(width, contentLength));
    }
    jumpToTop();

    // Drops the callback of an earlier initWithParams, so a second call does not make
    // onScrollEvent run twice per event.
    removeEventListener(scrollListenerId);
    scrollListenerId = addEventListener([this](loom::ScrollView*, EventType type) { onScrollEvent(type); });
    listenToChecks();
    return true;
}

void ListScrollView::listenToChecks() {
    // Both initWithParams and onEnter come through here; without this test the same listener would
    // be added twice.
    if (checkListener && checkListener->isRegistered()) return;
    if (!checkListener) {
        checkListener = loom::CustomListener::create(
            ListViewItem::kCheckEvent, [this](loom::CustomEvent* event) { onItemCheck(event); });
    }
    getEventDispatcher()->addListenerWithSceneGraphPriority(checkListener.get(), this);
}

void ListScrollView::onEnter() {
    // Listeners do not survive a reset of the director; take them up again.
    if (checkListener) listenToChecks();
    loom::ScrollView::onEnter();
    // The scroll view announces nothing until it first moves, yet the rows in view must show.
    if (scrollListenerId) updateWindow(true);
}

// ---------------------------------------------------------------------------- lazy building

void ListScrollView::onScrollEvent(EventType type) {
    switch (type) {
        case EventType::Scrolling:
        case EventType::AutoscrollEnded:
            // Builds rows that come near but leaves visibility alone; of the scroll events only
            // ContainerMoved also shows and hides.
            updateWindow(false);
            break;
        case EventType::ContainerMoved:
            updateWindow(true);
            break;
        default:
            break;
    }
}

int ListScrollView::viewLength() const {
    return getDirection() == Direction::Horizontal ? viewWidth : viewHeight;
}

int ListScrollView::scrolledDistance() const {
    const loom::Vec2& at = getInnerContainerPosition();
    if (getDirection() == Direction::Horizontal) return static_cast<int>(std::lround(-at.x));
    // The container rests at its top when its top edge meets the view's.
    const float top = getContentSize().height - getInnerContainerSize().height;
    // With a view 400 high and content 1000 high, top is -600; a container at y -450 has therefore
    // scrolled 150.
    return static_cast<int>(std::lround(at.y - top));
}

std::vector<loom::RefPtr<ListViewItem>> ListScrollView::rowsByTag() const {
    std::vector<loom::RefPtr<ListViewItem>> rows(itemCount > 0 ? itemCount : 0);
    std::vector<bool> seen(rows.size(), false);
    // The first child under a tag decides, as a look-up by tag would.
    for (loom::Node* child : getChildren()) {
        const int tag = child->getTag();
        if (tag < 1 || tag > itemCount || seen[tag - 1]) continue;
        // The tag counts as taken even when the cast below gives null, so a later row with the
        // same tag stays out.
        seen[tag - 1] = true;
        rows[tag - 1] = dynamic_cast<ListViewItem*>(child);
    }
    return rows;
}

void ListScrollView::updateWindow(bool showAndHide) {
    // A row's onInit may add to or take from the list, or drop the list itself.
    loom::RefPtr<ListScrollView> keep(this);
    // Scrolled 250 in a view of 400, with lines of 100 and two rows per line, the window gets
    // first 4 and last 15. admits allows one row before the first, so indexes 3 to 15 (tags 4 to
    // 16) pass.
    ListWindow window(scrolledDistance(), viewLength(), itemSize, perLine);
    const std::vector<loom::RefPtr<ListViewItem>> rows = rowsByTag();
    for (int j = 0; j < static_cast<int>(rows.size()); ++j) {
        ListViewItem* row = rows[j].get();
        if (!row) {
            // Moves the window's end on by one, so a gap in the tags does not cost a row at the
            // far end. This relies on visiting the indexes in rising order.
            window.skipMissingRow();
            continue;
        }
        if (row->getParent() != getInnerContainer()) continue;  // taken out by an earlier row
        if (window.admits(j)) {
            // The row's flag is what keeps onInit from running again; an override that does not
            // call the base would rebuild its content on every pass that admits it.
            if (!row->isBuilt()) row->onInit();
            if (showAndHide && !row->isVisible()) row->setVisible(true);
        } else if (showAndHide && row->isVisible()) {
            row->setVisible(false);
        }
    }
}

void ListScrollView::setMoveTo(int index, float seconds) {
    const bool horizontal = getDirection() == Direction::Horizontal;
    const loom::Size2& inner = getInnerContainerSize();
    float percent = 0;
    // With 20 rows of 100 in one column, a view of 400 and content of 2000, index 5 gives (50 +
    // 500 - 200) * 100 / 1600 = 21.875 percent. Index 0 comes out negative and is clamped to 0.
    if (!ListWindow::centrePercent(index, itemSize, perLine, itemCount, viewLength(),
                                   horizontal ? inner.width : inner.height, &percent))
        return;
    if (horizontal) {
        scrollToPercentHorizontal(percent, seconds);
    } else {
        scrollToPercentVertical(percent, seconds);
    }
}

// ------------------------------------------------------------------------------- selection

void ListScrollView::selectOnly(int tag) {
    loom::RefPtr<ListScrollView> keep(this);
    for (const auto& row : rowsByTag())
        if (row) row->onSelect(row->getTag() == tag);
}

void ListScrollView::setSelectIndex(int tag, bool ignore) {
    // Set before the rows are told, so a check event sent from within onSelect already meets the
    // new setting. A tag that no row has clears the whole selection.
    ignoreItemCheck = ignore;
    selectOnly(tag);
}

void ListScrollView::onItemCheck(loom::CustomEvent* event) {
    // True from the start, so a list ignores its rows' picks until setSelectIndex is called with
    // ignore false.
    if (ignoreItemCheck) return;
    const auto* check = static_cast<const ListItemCheck*>(event->getUserData());
    // Another list's row (the language list beside a friends grid) is none of this list's business.
    if (!check || !check->item || check->item->getParent() != getInnerContainer()) return;
    selectOnly(check->tag);
}

int ListScrollView::getSelectedIndex() const {
    for (const auto& row : rowsByTag())
        if (row && row->isSelect()) return row->getTag();
    return -1;
}

std::vector<int> ListScrollView::getSelectedList() const {
    std::vector<int> tags;
    for (const auto& row : rowsByTag())
        if (row && row->isSelect()) tags.push_back(row->getTag());
    return tags;
}

void ListScrollView::setAllSelected(bool flag, int max) {
    loom::RefPtr<ListScrollView> keep(this);
    int visited = 0;
    for (const auto& row : rowsByTag()) {
        if (!row) continue;
        // Only rows that exist use up max: with tags 1, 3 and 4 present and max 2, rows 1 and 3
        // are selected and 4 is cleared.
        row->onSelect(flag && visited < max);
        ++visited;
    }
}
