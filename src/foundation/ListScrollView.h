#pragma once

#include <vector>

#include "engine/events/EventListener.h"
#include "engine/nodes/ScrollView.h"
#include "foundation/ListViewItem.h"

// A clipped, bouncing list of rows tagged 1..count that its creator lays out in lines of one
// length. Rows build their content only when they first come near the visible window and are
// hidden while far from it; the list also keeps a single or multiple selection of its rows. The
// map's stage pots, the episode list, inbox, friends, rankings and the language list use it.
class ListScrollView : public loom::ScrollView {
public:
    using Direction = loom::ScrollView::Direction;

    static ListScrollView* create(int width, int height, int itemSize, int count, Direction direction,
                                  int perLine, int endMargin);
    // A plain scroll view; the creator calls initWithParams itself.
    static ListScrollView* create();
    ~ListScrollView() override;
    const char* typeName() const override { return "ListScrollView"; }

    bool initWithParams(int width, int height, int itemSize, int count, Direction direction, int perLine,
                        int endMargin);

    int getTotalCount() const { return itemCount; }
    // Selects the row with that tag alone; ignore false makes the list follow its rows' picks.
    void setSelectIndex(int tag, bool ignore);
    // Tag of the first selected row, -1 when none.
    int getSelectedIndex() const;
    std::vector<int> getSelectedList() const;
    // With flag, the first `max` rows (in tag order) are selected and the rest cleared.
    void setAllSelected(bool flag, int max);
    // Scrolls so that line `index` sits in the middle, over the given seconds (0 jumps).
    void setMoveTo(int index, float seconds);

    // Rows near the view are built (the list starts out as if its content had just moved).
    void onEnter() override;

protected:
    int viewWidth = 0;
    int viewHeight = 0;
    int itemSize = 0;
    int itemCount = 0;
    int perLine = 1;
    bool ignoreItemCheck = true;

private:
    void onScrollEvent(EventType type);
    void onItemCheck(loom::CustomEvent* event);
    // Builds the rows in the window; with showAndHide also shows them and hides the others.
    void updateWindow(bool showAndHide);
    int scrolledDistance() const;
    int viewLength() const;
    // Row of each tag 1..itemCount (null where the tag holds no row), in one pass; held so that a
    // row's own handlers may take rows out while the list goes through them.
    std::vector<loom::RefPtr<ListViewItem>> rowsByTag() const;
    void selectOnly(int tag);
    void listenToChecks();

    loom::RefPtr<loom::CustomListener> checkListener;
    int scrollListenerId = 0;
};
