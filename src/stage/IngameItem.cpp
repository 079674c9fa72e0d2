/*
 * Turns clicks on an item button into a selection the board hears about, or into a purchase. A
 * click first has to pass the board state check; a free or stocked item then toggles and sends
 * "item_use", and an empty one opens the shop, whose confirmed close runs the click again. The
 * stock is only read here, from the record shared with the player state, and "update_items" makes
 * the badge read it anew.
 */
#include "stage/IngameItem.h"

#include "core/BasePopup.h"
#include "core/GameConfig.h"
#include "core/GameManager.h"
#include "core/ItemInfo.h"
#include "core/Result.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/nodes/Sprite.h"
#include "foundation/ImageManager.h"
#include "foundation/SpriteButton.h"
#include "stage/BoardMain.h"
#include "stage/BoardState.h"
#include "stage/IngameItemCount.h"
#include "stage/ItemBuyHooks.h"
#include "stage/ItemEventPair.h"
#include "stage/ItemKind.h"
#include "stage/StageInfo.h"

namespace {

const char* const kSelectedPicture = "images/stage/item_selected.png";
const loom::Vec2 kBadgePlace(30, -28);

std::string buttonPicture(int kind) {
    return "images/stage/item" + std::to_string(kind) + ".png";
}

void dispatch(const char* eventName, void* data) {
    loom::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(eventName, data);
}

}  // namespace

IngameItem* IngameItem::create(int kind, ItemInfo* record) {
    auto* item = new (std::nothrow) IngameItem();
    return loom::finishCreate(item, item && item->initWithParams(kind, record));
}

bool IngameItem::initWithParams(int itemKind, ItemInfo* itemRecord) {
    if (!Node::init() || !isStageItem(itemKind) || !itemRecord) return false;
    kind = itemKind;
    record = itemRecord;
    // Without stage info the stage counts as 0, and the test below then keeps the item from being
    // free.
    const int stage = GameManager::stageInfo ? GameManager::stageInfo->stage : 0;
    // Free needs a record that is still locked: once the item is unlocked, replaying its unlock
    // stage uses the stock.
    free = !record->unlock && stage > 0 && stage == GameConfig::getInstance()->getItemUnlockStage(kind);

    button = SpriteButton::create(ImageManager::getSprite(buttonPicture(kind)), record->unlock || free);
    if (!button) return false;
    button->onClick = [this](loom::Ref*) { onItemClickHandler(); };
    addChild(button.get());

    glow = ImageManager::getSprite(kSelectedPicture);
    // The glow may be missing, so users of getGlow must check for null. It starts invisible and is
    // faded in by a recommendation.
    if (glow) {
        glow->setCascadeOpacityEnabled(true);
        glow->setOpacity(0);
        addChild(glow.get());
    }

    badge = IngameItemCount::create(record->count, record->unlock, free);
    if (!badge) return false;
    badge->setPosition(kBadgePlace);
    addChild(badge.get());
    return true;
}

void IngameItem::onEnter() {
    Node::onEnter();
    // A node can enter the scene more than once; the flag keeps the listener from being added
    // twice.
    if (!listening) {
        listening = true;
        getEventDispatcher()->addListenerWithSceneGraphPriority(
            loom::CustomListener::create("update_items",
                                         [this](loom::CustomEvent*) { badge->onUpdate(record->count); }),
            this);
    }
    // The stock may have changed while the button was off the scene.
    badge->onUpdate(record->count);
}

bool IngameItem::boardTakesItems() const {
    const BoardMain* board = BoardMain::m_Self;
    if (!board) return false;
    const int state = board->getBoardState();
    return state == BOARD_PAINTING || state == BOARD_ITEM_AIMING;
}

void IngameItem::onItemClickHandler() {
    if (!boardTakesItems()) return;
    // A free item is picked even with a count of 0, so the shop opens just for an unlocked item
    // without stock.
    if (free || record->count > 0)
        toggle();
    else
        openItemShop();
}

void IngameItem::toggle() {
    // Listeners of the events below may drop the item bar, and with it this button.
    loom::RefPtr<IngameItem> keepAlive(this);
    selected = !selected;
    badge->check(selected);
    if (selected) dispatch("unitem_recommend", nullptr);
    showSelection(selected);
    // A second click sends the same kind again, which the board reads as putting it down.
    ItemEventPair use{std::to_string(kind), free ? "1" : "0"};
    // Kind 3 taken from stock sends {"3", "0"}, and a free one {"3", "1"}. The pair lives on the
    // stack, so listeners must not keep the pointer. The selection is already updated when they
    // run.
    dispatch("item_use", &use);
}

void IngameItem::openItemShop() {
    BasePopup* popup = ItemBuyHooks::itemBuyPopup ? ItemBuyHooks::itemBuyPopup(kind) : nullptr;
    if (!popup) return;
    // The popup may close after the bar is gone: it keeps the button alive, and a bar off the
    // screen picks nothing.
    loom::RefPtr<IngameItem> self(this);
    // The replayed click checks board and stock again, so it picks the item only if the board
    // still takes items and the count is now above zero.
    popup->closeCallback = [self](Result result) {
        // A bought random view would start at once; the player picks it when ready.
        if (result.confirmed && self->kind != ITEM_RANDOM_VIEW && self->isRunning())
            self->onItemClickHandler();
    };
    GameManager::getInstance()->showPopup(popup, false);
}

// Sends no event, so the bar can call it while it handles "item_use" without setting off another
// round.
void IngameItem::onUnCheck() {
    selected = false;
    badge->check(false);
    showSelection(false);
}

void IngameItem::showSelection(bool on) {
    button->setUnSelected();
    if (on) button->setSelected(ImageManager::getSprite(kSelectedPicture));
}
