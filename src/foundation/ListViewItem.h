#pragma once

#include "engine/core/Node.h"

// The base of every list row (stage pots, episode cards, inbox rows, friend cells, rankings,
// languages). A row is made cheaply and builds its real content in onInit, which its
// ListScrollView calls when the row first comes near the visible window.
class ListViewItem : public loom::Node {
public:
    static constexpr const char* kCheckEvent = "check_list_item";

    static ListViewItem* create();
    ~ListViewItem() override;
    const char* typeName() const override { return "ListViewItem"; }

    virtual bool isSelect();
    // Rows build their content here and call the base, which marks the row built.
    virtual void onInit();
    virtual void onSelect(bool selected);
    // Tells the list holding this row that the player picked it.
    virtual void onCheckHandler();

    bool isBuilt() const { return itemBuilt; }

protected:
    bool itemBuilt = false;
};
