#pragma once

#include "engine/core/Node.h"

class ListScrollView;

// The drawer's episode page: one card for each of the 36 episodes in a scrolling list, scrolled
// so that the current episode's card is centred. NavigatePanel creates it anew each time the map
// tab opens; it reads the player state when it is built and keeps none of its own.
class NavigateContent : public loom::Node {
public:
    static constexpr int kListTag = 1;

    static NavigateContent* create();
    const char* typeName() const override { return "NavigateContent"; }
    bool init() override;
    void onEnter() override;

    ListScrollView* getList() const;
};
