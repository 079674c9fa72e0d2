/*
 * Builds the option button on first entry and, outside the map, the OptionList it controls. A
 * click goes to openOptionList, which shows the settings popup on the map and toggles the bar
 * elsewhere. In the stage the button stays disabled until "game_start" arrives, and each entry
 * makes sure that listener is registered.
 */
#include "stage/OptionPanel.h"

#include <new>

#include "core/GameManager.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/Sprite.h"
#include "foundation/ImageManager.h"
#include "foundation/SpriteButton.h"
#include "shop/SettingPopup.h"

namespace {
const char* const kOptionPicture = "images/panels/btn_option.png";
const float kListX = 5;
const int kOptionButtonType = 1;
}  // namespace

OptionPanel* OptionPanel::create(GameState state) {
    auto* panel = new (std::nothrow) OptionPanel();
    return loom::finishCreate(panel, panel && panel->init() && panel->initWithParams(state));
}

OptionPanel::~OptionPanel() {
    // The handler captures this panel, and a button held elsewhere could still be clicked after it
    // is gone.
    if (optionButton) optionButton->onClick = nullptr;
    if (loom::Director* director = loom::Director::peekInstance())
        director->getEventDispatcher()->removeListenersForTarget(this, false);
}

bool OptionPanel::initWithParams(GameState state) {
    // Any other state makes create fail, so the rest of the class has just these three to tell
    // apart.
    if (state != GAME_STATE_MAP && state != GAME_STATE_STAGE && state != GAME_STATE_JIGSAW) return false;
    gameState = state;
    return true;
}

void OptionPanel::onEnter() {
    loom::Node::onEnter();
    // Entering again (a scene coming back) must not stack a second bar or button.
    if (!optionButton) build();
    if (gameState == GAME_STATE_STAGE) listenForGameStart();
}

void OptionPanel::build() {
    if (gameState != GAME_STATE_MAP) {
        optionList = OptionList::create(gameState);
        if (optionList) {
            optionList->setAnchorPoint(loom::Vec2(0, 0.5f));
            optionList->setPosition(kListX, 0);
            addChild(optionList.get(), 0, kOptionListTag);
        }
    }
    // Created disabled without the grey look; the stage enables it once play starts.
    optionButton =
        SpriteButton::create(ImageManager::getSprite(kOptionPicture), false, false, kOptionButtonType, true);
    if (!optionButton) return;
    optionButton->setPosition(0, 0);
    optionButton->onClick = [this](loom::Ref*) { openOptionList(); };
    // Order 1 against the bar's 0 keeps the button in front while the bar slides.
    addChild(optionButton.get(), 1, kOptionButtonTag);
    // Only the stage listens for "game_start", so the other states must enable the button here.
    if (gameState != GAME_STATE_STAGE) optionButton->setEnabled(true);
}

void OptionPanel::listenForGameStart() {
    if (!gameStartListener)
        gameStartListener =
            loom::CustomListener::create("game_start", [this](loom::CustomEvent*) { onGameStartHandler(); });
    // Registering twice would be wrong when the panel enters again, so a listener still in place
    // is left alone.
    if (!gameStartListener->isRegistered())
        getEventDispatcher()->addListenerWithSceneGraphPriority(gameStartListener.get(), this);
}

void OptionPanel::openOptionList() {
    if (gameState == GAME_STATE_MAP) {
        if (SettingPopup* settings = SettingPopup::create())
            GameManager::getInstance()->showPopup(settings, false);
        return;
    }
    if (optionList) optionList->toggle(false);
}

void OptionPanel::onGameStartHandler() {
    if (optionButton) optionButton->setEnabled(true);
}

void OptionPanel::closeOptionList() {
    // The open test is needed because toggle(false) on a closed bar would open it.
    if (optionList && optionList->getIsOpen()) optionList->toggle(false);
}
