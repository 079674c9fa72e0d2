#pragma once

#include <vector>

#include "engine/core/Node.h"

namespace loom {
class CustomEvent;
class Sprite;
}  // namespace loom
class IngameItem;

// The row of the five item buttons in the stage HUD: keeps one item picked at a time, puts the
// buttons down when the board gives an item back, lays them out for the screen and shows the
// recommended item with a blinking glow and a bouncing arrow. The HUD creates it once per stage
// scene.
class IngameItemPanel : public loom::Node {
public:
    static constexpr int kHintTimes = 5;
    static constexpr float kHintHalfTime = 0.8f;
    static constexpr float kArrowRise = 40;
    static constexpr float kArrowDrop = 15;

    // Null without the player's item records.
    static IngameItemPanel* create();
    bool init() override;
    void onEnter() override;
    // Three above two beside the board in landscape, one row below it in portrait.
    virtual void onResize();

    // The item of kind 1..5 glows and an arrow points at it; other kinds are ignored.
    void onItemRecommend(int kind);
    void onUnItemRecommend();

    // The place of the item of the given index (kind - 1) in the bar.
    static loom::Vec2 itemPlace(int index, bool landscape);

    IngameItem* getItem(int kind) const;
    const std::vector<loom::RefPtr<IngameItem>>& getItems() const { return items; }
    loom::Sprite* getArrow() const { return arrow.get(); }
    const char* typeName() const override { return "IngameItemPanel"; }

protected:
    IngameItemPanel() = default;

private:
    void onItemUse(loom::CustomEvent* event);
    void onItemUnused(loom::CustomEvent* event);
    void removeArrow();

    std::vector<loom::RefPtr<IngameItem>> items;
    loom::RefPtr<loom::Sprite> arrow;
    bool listening = false;
};
