/*
 * Builds the stage's HUD pieces, places them for the current screen and runs a repeating timer
 * that suggests an item. A timer tick asks a hook for the best item and, if there is one, shows a
 * toast and highlights it in the item bar. Board events take the suggestion away and start the
 * wait again. The two bars and the toast come from hooks and may be null, so their uses are
 * guarded. The other four panels are required, and init must have succeeded before the node enters
 * the scene, because the layout uses them unchecked.
 */
#include "stage/GamePanel.h"

#include "core/GameConfig.h"
#include "core/GameManager.h"
#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "stage/BoardMain.h"
#include "stage/BoardState.h"
#include "stage/GamePanelHooks.h"
#include "stage/HudLayout.h"
#include "stage/InfoPanel.h"
#include "stage/MarblePanel.h"
#include "stage/StageInfo.h"
#include "stage/TimePanel.h"
#include "stage/TogglePanel.h"

namespace {

const char* const kRecommendTimer = "item_recommend";

loom::Node* make(const GamePanelHooks::NodeFactory& factory) {
    return factory ? factory() : nullptr;
}

}  // namespace

GamePanel* GamePanel::create() {
    auto* panel = new (std::nothrow) GamePanel();
    return loom::finishCreate(panel, panel && panel->init());
}

bool GamePanel::init() {
    // The stage data must be set before the HUD is created; the panel then holds its own reference
    // to it.
    if (!Node::init() || !GameManager::stageInfo) return false;
    stageInfo = GameManager::stageInfo;
    const int stage = stageInfo->stage;
    itemPanel = make(GamePanelHooks::itemBar);
    togglePanel = TogglePanel::create();
    marblePanel = MarblePanel::create(stage);
    timePanel = TimePanel::create();
    infoPanel = InfoPanel::create(stage);
    optionPanel = make(GamePanelHooks::optionBar);
    // The two bars made by hooks are left out of this check, since the HUD can run without them.
    if (!togglePanel || !marblePanel || !timePanel || !infoPanel) return false;
    // Drawn in the order they are made; every place is set by the layout on entering.
    for (loom::Node* piece :
         std::initializer_list<loom::Node*>{itemPanel.get(), togglePanel.get(), marblePanel.get(),
                                            timePanel.get(), infoPanel.get(), optionPanel.get()})
        if (piece) addChild(piece);
    GameConfig* config = GameConfig::getInstance();
    setContentSize(
        loom::Size2(static_cast<float>(config->contentWidth), static_cast<float>(config->contentHeight)));
    return true;
}

void GamePanel::onEnter() {
    Node::onEnter();
    // A node can enter a scene more than once; the flag keeps the listeners from being added a
    // second time, which would handle each event twice.
    if (listening) return;
    listening = true;
    listen("update_board_item", [this] { onUpdateBoardItem(); });
    listen("unitem_recommend", [this] { onUpdateBoardItem(); });
    startRecommendTimer(kFirstRecommendDelay);
    onResize();
}

// Bound to the HUD: heard only while it is on screen, dropped with it.
void GamePanel::listen(const std::string& eventName, std::function<void()> handler) {
    getEventDispatcher()->addListenerWithSceneGraphPriority(
        loom::CustomListener::create(eventName, [handler](loom::CustomEvent*) { handler(); }), this);
}

void GamePanel::onResize() {
    GameConfig* config = GameConfig::getInstance();
    HudLayout::Screen screen;
    screen.width = config->contentWidth;
    screen.height = config->contentHeight;
    screen.topInset = config->topInset;
    screen.bottomInset = config->bottomInset;
    screen.sideInset = config->sideInset;
    screen.landscape = config->isLandscape();
    screen.bottomBanner = GameConfig::m_UseBottomBanner;
    setContentSize(loom::Size2(static_cast<float>(screen.width), static_cast<float>(screen.height)));

    const HudLayout::Places places = HudLayout::placesFor(screen);
    timePanel->setPosition(places.clock);
    infoPanel->setPosition(places.label);
    marblePanel->setPosition(places.marbles);
    togglePanel->setPosition(places.toggle);
    if (optionPanel) optionPanel->setPosition(places.optionBar);
    if (itemPanel) itemPanel->setPosition(places.itemBar);

    togglePanel->onResize();
    if (itemPanel && GamePanelHooks::layoutItemBar) GamePanelHooks::layoutItemBar(itemPanel.get());
    // The toast took its place from the toggle when it was shown, so after a move it would hang in
    // the old spot. It is dropped rather than moved.
    hideRecommendation();
    startRecommendTimer(kRecommendDelay);
}

void GamePanel::onUpdate() {
    if (stageInfo) infoPanel->onUpdate(stageInfo->step);
    // The HUD outlives the board of each step, and a new board paints: a toggle left on mark
    // would show one mode while the board strokes in the other.
    togglePanel->showFillMode();
}

void GamePanel::startRecommendTimer(float interval) {
    // Remembered so that a tick can tell whether the timer already runs at the normal interval.
    recommendInterval = interval;
    // Scheduling the same key again starts its count afresh.
    schedule([this](float) { onItemRecommend(); }, interval, kRecommendTimer);
}

void GamePanel::onItemRecommend() {
    // The early returns leave the timer running, so the next tick looks again after the same
    // interval.
    if (GameConfig::m_IsTutorial) return;
    BoardMain* board = BoardMain::m_Self;
    if (!board) return;
    const int state = board->getBoardState();
    // Aiming an item and its effect do not stop a suggestion; only these two states do.
    if (state == BOARD_NOT_READY || state == BOARD_LOCKED) return;
    const int itemKind = GamePanelHooks::bestItem ? GamePanelHooks::bestItem(board) : 0;
    if (itemKind < 1 || itemKind > 5) {
        // Returns to 15 seconds after a longer wait. A timer already at 15 just carries on without
        // a restart.
        if (recommendInterval != kRecommendDelay) startRecommendTimer(kRecommendDelay);
        return;
    }
    // The next look comes after 60 seconds, unless a board event or a resize sets the wait back to
    // 15.
    startRecommendTimer(kRepeatRecommendDelay);
    showRecommendation(itemKind);
}

void GamePanel::showRecommendation(int itemKind) {
    // One toast at a time: a toast still on its way out makes room for the new one.
    removeChildByTag(kRecommendTag);
    if (loom::Node* toast = make(GamePanelHooks::recommendToast)) {
        // The toast and the toggle are both children of this panel, so the toggle's position can
        // be used directly, moved 200 points to the right.
        const loom::Vec2 at = togglePanel->getPosition();
        toast->setPosition(at.x + kToastOffsetX, at.y);
        addChild(toast, 0, kRecommendTag);
    }
    if (itemPanel && GamePanelHooks::recommendItem) GamePanelHooks::recommendItem(itemPanel.get(), itemKind);
}

// Each event starts the wait again, so steady play keeps pushing the next suggestion back.
void GamePanel::onUpdateBoardItem() {
    hideRecommendation();
    startRecommendTimer(kRecommendDelay);
}

// Undoes both halves of a suggestion, because the toast and the bar's highlight can each be there
// without the other.
void GamePanel::hideRecommendation() {
    removeChildByTag(kRecommendTag);
    if (itemPanel && GamePanelHooks::unrecommendItem) GamePanelHooks::unrecommendItem(itemPanel.get());
}
