#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "foundation/ListScrollView.h"
#include "foundation/ListViewItem.h"

// A list row that counts its builds and keeps its selection, for the list tests.
class ListTestRow : public ListViewItem {
public:
    static ListTestRow* create() { return loom::createAutoreleased<ListTestRow>(); }
    void onInit() override {
        ++builds;
        ListViewItem::onInit();
    }
    bool isSelect() override { return picked; }
    void onSelect(bool selected) override { picked = selected; }

    int builds = 0;
    bool picked = false;
};

// Rows tagged 1..count, one line of `itemSize` each from the top (or the left).
inline void fillRows(ListScrollView* list, int count, int itemSize, bool horizontal = false) {
    for (int tag = 1; tag <= count; ++tag) {
        ListTestRow* row = ListTestRow::create();
        row->setContentSize(horizontal ? loom::Size2(itemSize, 50) : loom::Size2(300, itemSize));
        const float along = static_cast<float>((tag - 1) * itemSize);
        if (horizontal) {
            row->setPosition(along, 0);
        } else {
            row->setPosition(0, list->getInnerContainerSize().height - along - itemSize);
        }
        list->addChild(row, 1, tag);
    }
}

inline ListTestRow* rowOf(ListScrollView* list, int tag) {
    return dynamic_cast<ListTestRow*>(list->getChildByTag(tag));
}

inline std::vector<int> tagRange(int first, int last) {
    std::vector<int> tags;
    for (int tag = first; tag <= last; ++tag) tags.push_back(tag);
    return tags;
}
