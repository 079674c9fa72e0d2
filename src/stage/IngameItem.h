#pragma once

#include "engine/core/Node.h"

struct ItemInfo;
struct Result;
class IngameItemCount;
class SpriteButton;

namespace loom {
class Sprite;
}

// One button of the item bar: the item's picture, its stock badge and the glow of a
// recommendation. A click with stock (or on the item's unlock stage, where it is free) picks the
// item for the board with "item_use"; a click without stock opens the item purchase popup. The
// bar makes one per item kind.
class IngameItem : public loom::Node {
public:
    // Null for a kind outside 1..5 or without a record.
    static IngameItem* create(int kind, ItemInfo* record);
    virtual bool initWithParams(int kind, ItemInfo* record);
    void onEnter() override;

    // Only while the running board paints or aims: not during its intro, an effect or a pause.
    void onItemClickHandler();
    // Put down: no tick, no selection picture.
    void onUnCheck();

    SpriteButton* getButton() const { return button.get(); }
    loom::Sprite* getGlow() const { return glow.get(); }
    IngameItemCount* getBadge() const { return badge.get(); }
    const char* typeName() const override { return "IngameItem"; }

    // The player's record of this kind; not owned, it lives as long as the player state.
    ItemInfo* record = nullptr;
    bool free = false;
    loom::RefPtr<SpriteButton> button;
    loom::RefPtr<loom::Sprite> glow;
    loom::RefPtr<IngameItemCount> badge;
    bool selected = false;
    int kind = 0;

protected:
    IngameItem() = default;

private:
    bool boardTakesItems() const;
    void toggle();
    void openItemShop();
    void showSelection(bool on);

    bool listening = false;
};
