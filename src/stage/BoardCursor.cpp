/*
 * Shows one icon at a time beside a count badge. `init` starts with the wand, `useItem` swaps in
 * an item's icon and hides the badge, and `unUseItem` restores both; each swap goes through
 * `showIcon`.
 */
#include "stage/BoardCursor.h"

#include "core/GameConfig.h"
#include "engine/nodes/Sprite.h"
#include "foundation/ImageManager.h"
#include "stage/BoardCursorInfo.h"

namespace {

const char* const kWandIcon = "images/stage/icon_wand.png";
const loom::Vec2 kWandAt(22, -22);

}  // namespace

BoardCursor* BoardCursor::create() {
    BoardCursor* node = new (std::nothrow) BoardCursor();
    return loom::finishCreate(node, node && node->init());
}

bool BoardCursor::init() {
    if (!Node::init()) return false;
    badge = BoardCursorInfo::create();
    if (!badge) return false;
    badge->setPosition(12, -35);
    // Order 1 keeps the badge above the icon, which is added anew at the default order on every
    // swap.
    addChild(badge.get(), 1);
    showIcon(kWandIcon, kWandAt);
    return true;
}

void BoardCursor::onUpdate(int count) {
    badge->onUpdate(count);
}

void BoardCursor::useItem(int itemKind) {
    const int cell = GameConfig::m_CellSize;
    // Integer division drops the odd half: a cell of 45 gives 22.
    const float half = static_cast<float>(cell / 2);
    switch (itemKind) {
        case 1:
            showIcon("images/stage/icon_potion.png", loom::Vec2(half, half));
            break;
        case 2:
            showIcon("images/stage/icon_row_broom.png", loom::Vec2(0, 0));
            break;
        case 3:
            showIcon("images/stage/icon_column_broom.png", loom::Vec2(0, 0));
            break;
        case 4:
            showIcon("images/stage/icon_stone.png",
                     loom::Vec2(static_cast<float>(cell), static_cast<float>(-cell)));
            break;
        default:
            showIcon(nullptr, loom::Vec2());
            break;
    }
    badge->setVisible(false);
}

void BoardCursor::unUseItem() {
    showIcon(kWandIcon, kWandAt);
    badge->setVisible(true);
}

void BoardCursor::showIcon(const char* path, const loom::Vec2& at) {
    // The old icon leaves the tree before its reference is replaced; otherwise it would stay on
    // screen with nothing left to remove it by. A null path stops after this step.
    if (icon) icon->removeFromParent();
    icon = path ? ImageManager::getSprite(path) : nullptr;
    if (!icon) return;
    icon->setPosition(at);
    addChild(icon.get());
}
