#include "stage/ItemTutorial.h"

#include "core/GameManager.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "stage/ItemTutorialScript.h"
#include "stage/TutorialPopupClearing.h"
#include "stage/TutorialType.h"

ItemTutorial* ItemTutorial::create(int itemKind) {
    auto* tutorial = new (std::nothrow) ItemTutorial();
    return loom::finishCreate(tutorial, tutorial && tutorial->initWithParams(itemKind));
}

bool ItemTutorial::initWithParams(int itemKind) {
    if (!ItemTutorialScript::isItemKind(itemKind)) return false;
    if (!BaseTutorial::initWithParams(true)) return false;
    item = itemKind;
    addItem();
    listenForEvent("item_use", [this](loom::CustomEvent*) { onTutorialClose(); });
    listenForEvent("update_resize", [this](loom::CustomEvent*) { addItem(); });
    return true;
}

void ItemTutorial::addItem() {
    if (closed) return;
    BaseTutorial::onTutorialUpdate();
    // A pause card from the board's intro would sit under the shade with the board locked, and a
    // locked board's item bar takes no touch: the page could never be left. A card opened once
    // the page is up (the quit card of the back key) stays when the screen turns.
    if (!built) TutorialPopupClearing::removePauseCard();
    built = true;
    const TutorialScreen screen = TutorialScreen::current();
    addBackGround({ItemTutorialScript::holeFor(item, screen)}, ARROW_DOWN, {}, true);
    addMessageBox(TUTORIAL_ITEM, ItemTutorialScript::textKey(item), 2, ALIGN_MIDDLE_CENTER, false, 0, false);
    // Only the item's own button moves this page on, by being used.
    callback = nullptr;
}

void ItemTutorial::onTutorialClose() {
    if (closed) return;
    closed = true;
    loom::RefPtr<ItemTutorial> keepAlive(this);
    active = false;
    loom::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("game_start", nullptr);
    if (!getParent()) return;
    GameManager::getInstance()->removeTutorial();
    if (getParent()) removeFromParent();
}
