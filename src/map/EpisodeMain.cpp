/*
 * Runs the episode map scene: it builds the frame and panels, fills the scrolling list of stage
 * pots and opens stages, tutorials and popups over it. init sets up the fixed parts, while the
 * list, the arrival tutorial and the popup sequence wait for onEnterTransitionFinished. Static
 * members bring in what the last stage left behind, and onExit clears the part meant for one
 * visit. A stage waiting in m_NextStage opens when both the list's move and the popup sequence are
 * done, whichever ends last. Panels and popups come from EpisodeMainHooks, and a hook that is not
 * set leaves its part out.
 */
#include "map/EpisodeMain.h"

#include <algorithm>

#include "core/BasePopup.h"
#include "core/GameConfig.h"
#include "core/GameManager.h"
#include "core/SceneFactory.h"
#include "core/UserInfo.h"
#include "engine/actions/Actions.h"
#include "engine/core/Scene.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/Sprite.h"
#include "foundation/AppActivityBridge.h"
#include "foundation/BgmType.h"
#include "foundation/CommonUtil.h"
#include "foundation/ImageManager.h"
#include "foundation/LanguageManager.h"
#include "foundation/ListScrollView.h"
#include "foundation/SoundManager.h"
#include "foundation/SpriteButton.h"
#include "foundation/TextBox.h"
#include "map/EpisodeMainHooks.h"
#include "map/EpisodePortal.h"
#include "map/EpisodeStage.h"
#include "map/MapArrivalRules.h"
#include "map/StageMapPlan.h"

// These are static because they must outlive any single map layer: values set before the scene is
// built are still there when it is entered.
int EpisodeMain::m_NextStage = 0;
int EpisodeMain::m_PlayedStage = 0;
int EpisodeMain::m_UpdateStage = 0;
int EpisodeMain::m_PieceCount = 0;
int EpisodeMain::m_PuzzleStage = 0;
bool EpisodeMain::m_EpisodeCompleted = false;
bool EpisodeMain::m_DailyGift = false;
bool EpisodeMain::m_WelcomeBackGift = false;
std::vector<std::string> EpisodeMain::m_AdminGiftList;
bool EpisodeMain::m_OpenOffer = true;
std::string EpisodeMain::m_EventCode;

namespace {
const char* const kTitlePlate = "images/episode/cbg_title.png";
const char* const kBookPicture = "images/navigate/btn_book.png";
const char* const kTutorialArrow = "images/tutorial/icon_arrow_down.png";
const char* const kTitleStyle = "common_txt_004";
const int kTitleWidth = 320;
const int kTitleHeight = 65;
const int kTitleSize = 40;
const float kTitleRaise = 15;
const float kWaitBeforeMove = 2.0f;
const float kMoveSeconds = 1.0f;
// The action sequence does not wait for the scroll itself, so this must not be shorter than
// kMoveSeconds, or the next stage would open while the list is still moving.
const float kWaitAfterMove = 1.0f;
const loom::Vec2 kTutorialArrowAt(625, 200);
const float kTutorialArrowRise = 30;
const float kTutorialArrowTime = 0.5f;


// Built once when the library loads, so the game manager finds the map from its first scene on.
const bool kSceneRegistered = (EpisodeMain::registerScene(), true);
}  // namespace

// ----------------------------------------------------------------------------------- creation

loom::Scene* EpisodeMain::createScene() {
    loom::Scene* scene = loom::Scene::create();
    if (!scene) return nullptr;
    // A layer that cannot be set up leaves a scene without the map rather than no scene at all.
    if (EpisodeMain* layer = EpisodeMain::create()) scene->addChild(layer, 0, SceneFactory::kMainLayerTag);
    return scene;
}

EpisodeMain* EpisodeMain::create() {
    return loom::createAutoreleased<EpisodeMain>();
}

void EpisodeMain::registerScene() {
    (void)kSceneRegistered;
    // The builder's two numbers are ignored: the map reads its episode from UserInfo instead.
    SceneFactory::registerBuilder(SCENE_EPISODE, [](int, int) { return EpisodeMain::createScene(); });
}

EpisodeMain::~EpisodeMain() {
    // The handler captures this layer as a plain pointer, and the button is reference counted and
    // may outlive it.
    if (auto* book = dynamic_cast<SpriteButton*>(bookButton.get())) book->onClick = nullptr;
}

bool EpisodeMain::init() {
    if (!BaseLayer::init()) return false;
    const MapLayout::Screen screen = MapLayout::current();
    addBackground(screen);
    addTitle(screen);
    // The container starts empty; onUpdateStageMap fills it after the transition. It is added
    // between the background and the panels, all at depth 0, so keep this order of calls.
    mapContainer = loom::Node::create();
    if (mapContainer) addChild(mapContainer.get(), 0);
    addBookButton(screen);
    addPanels(screen);
    SoundManager::getInstance()->playBgm(BGM_GAME);
    return true;
}

void EpisodeMain::addBackground(const MapLayout::Screen& screen) {
    const GameConfig* config = GameConfig::getInstance();
    // The episode's theme picks the picture, so the background is fixed for the life of this
    // layer.
    const int theme = config->getColoredType(UserInfo::getInstance()->getCurrentEpisode());
    loom::Sprite* background = ImageManager::getSprite(CommonUtil::getEpisodeBackground(theme));
    if (!background) return;
    background->setPosition(MapLayout::background(screen));
    background->setScale(config->contentScale);
    addChild(background, 0, kBackgroundTag);
}

void EpisodeMain::addTitle(const MapLayout::Screen& screen) {
    loom::Sprite* plate = ImageManager::getSprite(kTitlePlate);
    if (!plate) return;
    plate->setPosition(MapLayout::title(screen));
    addChild(plate, 0, kTitleTag);
    TextBox* title = TextBox::create(kTitleWidth, kTitleHeight, kTitleStyle, kTitleSize, TEXT_CENTER);
    if (!title) return;
    title->setText(
        LanguageManager::getInstace()->getEpisodeName(UserInfo::getInstance()->getCurrentEpisode()));
    const loom::Size2 size = plate->getContentSize();
    // The text is a child of the plate and is placed in the plate's own coordinates, so onResize
    // has to move only the plate.
    title->setPosition(size.width / 2, size.height / 2 + kTitleRaise);
    plate->addChild(title, 0);
}

void EpisodeMain::addBookButton(const MapLayout::Screen& screen) {
    loom::Sprite* picture = ImageManager::getSprite(kBookPicture);
    SpriteButton* book = picture ? SpriteButton::create(picture, true) : nullptr;
    if (!book) return;
    book->onClick = [this](loom::Ref*) { onPuzzleOpen(); };
    book->setPosition(MapLayout::bookButton(screen));
    addChild(book, 0, kBookTag);
    bookButton = book;
}

// A null panel is passed back as an empty reference, which placePanels then skips.
loom::RefPtr<loom::Node> EpisodeMain::addPanel(loom::Node* panel) {
    if (panel) addChild(panel, 0);
    return panel;
}

void EpisodeMain::addPanels(const MapLayout::Screen& screen) {
    if (EpisodeMainHooks::offerPanel) offerPanel = addPanel(EpisodeMainHooks::offerPanel());
    if (EpisodeMainHooks::pagerPanel) pagerPanel = addPanel(EpisodeMainHooks::pagerPanel());
    if (EpisodeMainHooks::userPanel) userPanel = addPanel(EpisodeMainHooks::userPanel(kMapGameState));
    if (EpisodeMainHooks::optionPanel) optionPanel = addPanel(EpisodeMainHooks::optionPanel(kMapGameState));
    if (EpisodeMainHooks::navigatePanel) navigatePanel = addPanel(EpisodeMainHooks::navigatePanel());
    placePanels(screen);
}

// Shared by init and onResize, so a panel has one source for its place in both orientations.
void EpisodeMain::placePanels(const MapLayout::Screen& screen) {
    if (offerPanel) offerPanel->setPosition(MapLayout::offerPanel(screen));
    if (pagerPanel) pagerPanel->setPosition(MapLayout::pagerPanel(screen));
    if (userPanel) userPanel->setPosition(MapLayout::userPanel(screen));
    if (optionPanel) optionPanel->setPosition(MapLayout::optionPanel(screen));
    // The drawer lays itself out.
    if (navigatePanel) navigatePanel->setPosition(0, 0);
}

// ------------------------------------------------------------------------------- scene events

void EpisodeMain::onEnter() {
    BaseLayer::onEnter();
    listenWhileRunning();
    // Entering resumes every listener below; a held list stays held for the whole visit.
    if (listHeld) holdStageList(getStageList());
}

void EpisodeMain::listenFor(loom::RefPtr<loom::CustomListener>& listener, const char* eventName,
                            void (EpisodeMain::*handler)(loom::CustomEvent*)) {
    // Entering twice must not make a second listener: one tap would open its stage twice.
    if (listener && listener->isRegistered()) return;
    // The listener object is made once and kept; a later entry registers the same one again if
    // leaving the scene had removed it.
    if (!listener)
        listener = loom::CustomListener::create(
            eventName, [this, handler](loom::CustomEvent* event) { (this->*handler)(event); });
    if (listener) getEventDispatcher()->addListenerWithSceneGraphPriority(listener.get(), this);
}

void EpisodeMain::listenWhileRunning() {
    listenFor(potClickListener, EpisodeStage::kClickEvent, &EpisodeMain::episodeStageClick);
    listenFor(tutorialCloseListener, "tutorial_close", &EpisodeMain::onTutorialCloseHandler);
    listenFor(offerListener, "update_offer", &EpisodeMain::onUpdateOffer);
}

void EpisodeMain::onEnterTransitionFinished() {
    BaseLayer::onEnterTransitionFinished();
    // The layer can be entered more than once, but the list, tutorial and popups are set up on the
    // first arrival alone.
    if (arrived) return;
    arrived = true;
    const UserInfo* user = UserInfo::getInstance();
    const std::vector<int> pages =
        MapArrivalRules::tutorialPages(user->bestStage, m_UpdateStage, user->isGetPuzzleGift());
    // Must be set before onUpdateStageMap, because the scroll plan made there depends on whether a
    // tutorial is shown.
    tutorialShown = !pages.empty();
    onUpdateStageMap();
    if (tutorialShown) {
        showArrivalTutorial(pages);
    } else if (!openPendingJigsawBook()) {
        // Reached when there is neither a tutorial nor a waiting jigsaw book. The popup sequence
        // starts after a delay that depends on the stage just updated, with an empty Result
        // because no popup has closed yet.
        runAction(loom::Sequence::create(loom::Delay::create(MapArrivalRules::popupDelay(m_UpdateStage)),
                                         loom::Call::create([this] { onShowPopup(Result()); })));
    }
    offerLanguageChoice();
}

void EpisodeMain::onExit() {
    // What the stage left for this visit is spent, and a stage it left to open belongs to this
    // visit's episode: another map must not open it. The rest of the mailbox waits for later visits.
    m_NextStage = 0;
    m_UpdateStage = 0;
    m_PlayedStage = 0;
    m_PieceCount = 0;
    m_EpisodeCompleted = false;
    BaseLayer::onExit();
}

void EpisodeMain::onUpdateOffer(loom::CustomEvent*) {
    if (offerPanel && EpisodeMainHooks::updateOfferPanel)
        EpisodeMainHooks::updateOfferPanel(offerPanel.get());
}

// ---------------------------------------------------------------------------------- stage list

ListScrollView* EpisodeMain::getStageList() const {
    // The list is looked up by its tag each time, so there is no second pointer to keep valid. The
    // result is null until onUpdateStageMap has run, and callers must allow for that.
    return mapContainer ? dynamic_cast<ListScrollView*>(mapContainer->getChildByTag(kListTag)) : nullptr;
}

void EpisodeMain::onUpdateStageMap() {
    // A second call leaves the existing list alone.
    if (!mapContainer || getStageList()) return;
    const UserInfo* user = UserInfo::getInstance();
    const int episode = user->getCurrentEpisode();
    const std::vector<int> stages = GameConfig::getInstance()->getEpisodeStage(episode);
    const int potCount = static_cast<int>(stages.size());
    const MapLayout::Screen screen = MapLayout::current();
    ListScrollView* list =
        ListScrollView::create(screen.width, MapLayout::kListHeight, MapLayout::kPotSpacing, potCount,
                               loom::ScrollView::Direction::Horizontal, 1, MapLayout::kListEndMargin);
    if (!list) return;
    for (int i = 0; i < potCount; ++i) {
        EpisodeStage* pot = EpisodeStage::create(stages[i]);
        if (!pot) continue;
        // The place comes from the index, so a pot that cannot be created leaves a gap and the
        // others stay where they belong.
        pot->setPosition(MapLayout::pot(i));
        // Pots carry tags from 1 upwards. Depth 1 puts them over the portals at depth 0 and under
        // the tutorial arrow at depth 2.
        list->addChild(pot, 1, i + 1);
    }
    addPortals(list, episode, potCount);
    list->setPosition(MapLayout::stageList(screen));
    // In the running scene first: the list takes up its touches when it enters, and a held list
    // must stay held after that.
    mapContainer->addChild(list, 0, kListTag);
    startScroll(StageMapPlan::make(stages, user->bestStage, m_UpdateStage, m_PlayedStage, tutorialShown),
                list);
}

void EpisodeMain::addPortals(ListScrollView* list, int episode, int potCount) {
    // Episode 1 has nothing before it. From episode 2 on, the way back is passed as enabled
    // without asking the configuration.
    if (episode >= 2) {
        if (EpisodePortal* previous = EpisodePortal::create(episode - 1, true, false)) {
            previous->setPosition(MapLayout::previousPortal());
            list->addChild(previous, 0);
        }
    }
    const GameConfig* config = GameConfig::getInstance();
    // Compares the next episode's number with the size of the table: with 20 entries, the portal
    // shown on episode 19 is the "coming soon" one.
    const bool comingSoon = episode + 1 == static_cast<int>(config->episodeStages.size());
    if (EpisodePortal* next =
            EpisodePortal::create(episode + 1, config->isEnabledNextEpisode(), comingSoon)) {
        next->setPosition(MapLayout::nextPortal(potCount));
        list->addChild(next, 0);
    }
}

void EpisodeMain::startScroll(const StageMapPlan& plan, ListScrollView* list) {
    switch (plan.start) {
        case MapScrollStart::HoldAtFirstPot:
            // Remembered so that onEnter can hold the list again. This path leaves moveCompleted
            // as it is, so a waiting stage is not opened from here.
            listHeld = true;
            holdStageList(list);
            list->setMoveTo(plan.jumpIndex, 0);
            break;
        case MapScrollStart::JumpToTarget:
            // Nothing is going to scroll, so the move counts as done at once and the end of the
            // popup sequence can open the waiting stage.
            moveCompleted = true;
            if (plan.jumpIndex > 0) list->setMoveTo(plan.jumpIndex, 0);
            break;
        case MapScrollStart::JumpThenMove: {
            list->setMoveTo(plan.jumpIndex, 0);
            // Copied out because the plan is a temporary that is gone when the action runs. The
            // list is likewise looked up again at that moment instead of being captured.
            const int target = plan.targetIndex;
            // The list rests on the old pot for 2 seconds, then starts a scroll of 1 second;
            // onMoveCompleted follows 1 second after that start, about 3 seconds in all.
            runAction(loom::Sequence::create(
                loom::Delay::create(kWaitBeforeMove),
                loom::Call::create([this, target] { onMoveCallBack(getStageList(), target); }),
                loom::Delay::create(kWaitAfterMove), loom::Call::create([this] { onMoveCompleted(); })));
            break;
        }
    }
}

void EpisodeMain::holdStageList(ListScrollView* list) {
    // Only the list stops taking touches; its pots keep their own.
    if (list) getEventDispatcher()->pauseListenersForTarget(list, false);
}

void EpisodeMain::onMoveCallBack(ListScrollView* list, int index) {
    if (list) list->setMoveTo(index, kMoveSeconds);
}

void EpisodeMain::onMoveCompleted() {
    moveCompleted = true;
    // One half of a meeting point with endPopupSequence: each sets its own flag and tests the
    // other's. openStage clears m_NextStage, so the stage opens once.
    if (m_NextStage >= 1 && popupsFinished) openStage(m_NextStage);
}

// ------------------------------------------------------------------------------ opening stages

void EpisodeMain::episodeStageClick(loom::CustomEvent* event) {
    // The event carries a pointer to the stage number. The value is read during the event and
    // passed on as a copy, so the pointer is not kept.
    const int* stage = event ? static_cast<const int*>(event->getUserData()) : nullptr;
    if (!stage || *stage < 1) return;
    openStage(*stage);
}

void EpisodeMain::onPlayStage() {
    if (selectedStage >= 1) openStage(selectedStage);
}

// Every way into a stage from the map passes through here, whether by a tap or by a waiting stage.
// With a wand the start card opens, without one the offer of wands does. Clearing m_NextStage at
// the end stops a waiting stage from opening again over the one just chosen.
void EpisodeMain::openStage(int stage) {
    selectedStage = stage;
    if (UserInfo::getInstance()->hasWandToPlay())
        showStageStart(stage);
    else
        showPopupOutOfBrush(stage);
    m_NextStage = 0;
    selectedStage = 0;
}

void EpisodeMain::showStageStart(int stage) {
    BasePopup* card = EpisodeMainHooks::stageStart ? EpisodeMainHooks::stageStart(stage) : nullptr;
    if (!card) return;
    // The card's callback keeps the layer alive until it has been called. Being alive does not
    // mean being on screen, so onStageStartClosed tests isRunning first.
    loom::RefPtr<EpisodeMain> self(this);
    card->closeCallback = [self](Result result) { self->onStageStartClosed(result); };
    GameManager::getInstance()->showPopup(card, false);
}

void EpisodeMain::onStageStartClosed(Result result) {
    // The card hands its stage back only when it found no wand left: the player is offered wands.
    if (!isRunning() || result.stage < 1) return;
    showPopupOutOfBrush(result.stage);
}

void EpisodeMain::showPopupOutOfBrush(int stage) {
    // Cleared here too, because this method is also reached from a closing start card, without
    // passing through openStage.
    m_NextStage = 0;
    BasePopup* offer =
        EpisodeMainHooks::outOfPopup ? EpisodeMainHooks::outOfPopup(POPUP_OUT_OF_WAND, stage, 1) : nullptr;
    if (!offer) return;
    loom::RefPtr<EpisodeMain> self(this);
    offer->closeCallback = [self](Result result) {
        if (self->isRunning()) self->onOutOfPopUpCallback(result);
    };
    GameManager::getInstance()->showPopup(offer, false);
}

// A confirmed offer returns to the start card for the same stage. If that card again finds no
// wand, its close callback leads back to the offer; a declined offer ends the round.
void EpisodeMain::onOutOfPopUpCallback(Result result) {
    if (result.stage >= 1 && result.confirmed) showStageStart(result.stage);
}

void EpisodeMain::onPuzzleOpen() {
    showJigsawBook(UserInfo::getInstance()->getCurrentEpisode());
}

// The book is returned so that openPendingJigsawBook can attach a close callback; the map's own
// book button needs none.
BasePopup* EpisodeMain::showJigsawBook(int episode) {
    BasePopup* book = EpisodeMainHooks::jigsawBook ? EpisodeMainHooks::jigsawBook(episode) : nullptr;
    if (book) GameManager::getInstance()->showPopup(book, false);
    return book;
}

// ------------------------------------------------------------------------------------- arrival

void EpisodeMain::showArrivalTutorial(const std::vector<int>& pages) {
    if (!EpisodeMainHooks::gameTutorial) return;
    GameManager::getInstance()->showTutorial(EpisodeMainHooks::gameTutorial(pages));
}

bool EpisodeMain::openPendingJigsawBook() {
    if (m_PuzzleStage < 1) return false;
    BasePopup* book = showJigsawBook(GameConfig::getInstance()->getPuzzleEpisode(m_PuzzleStage));
    // Cleared after its episode has been read, and even when no book could be made, so one request
    // is tried once. Returning false then lets the caller start the popup sequence the usual way.
    m_PuzzleStage = 0;
    if (!book) return false;
    // The popup sequence waits for the book: its gifts and cards must not open over it.
    loom::RefPtr<EpisodeMain> self(this);
    book->closeCallback = [self](Result result) {
        if (self->isRunning()) self->onShowPopup(result);
    };
    return true;
}

void EpisodeMain::offerLanguageChoice() {
    const UserInfo* user = UserInfo::getInstance();
    // Two conditions must hold: the player's progress makes the choice due, and the device's
    // language differs from the one in use.
    if (!MapArrivalRules::isLanguageChoiceDue(user->bestStage, user->isNewUser)) return;
    if (!MapArrivalRules::differsFromDevice(getLocalLanguage(), LanguageManager::getInstace()->languageCode))
        return;
    BasePopup* choice = EpisodeMainHooks::languagePopup ? EpisodeMainHooks::languagePopup() : nullptr;
    if (choice) GameManager::getInstance()->showPopup(choice, true);
}

// Runs the sequence with the Result of the popup that closed last.
void EpisodeMain::onShowPopup(Result result) {
    if (EpisodeMainHooks::popupSequence) {
        // The hook is copied before the call, so the function stays alive while it runs even if
        // the hook is replaced meanwhile.
        auto step = EpisodeMainHooks::popupSequence;
        step(this, result);
        return;
    }
    // Without a sequence the popups count as finished straight away; otherwise a waiting stage
    // would never open.
    endPopupSequence();
}

void EpisodeMain::endPopupSequence() {
    // The step is pushed past the last one and is not lowered if it already stands further on.
    popupStep = std::max(popupStep, kLastPopupStep + 1);
    popupsFinished = true;
    // The other half of the check in onMoveCompleted, for when the popups outlast the scroll.
    if (m_NextStage >= 1 && moveCompleted) openStage(m_NextStage);
}

void EpisodeMain::onTutorialCloseHandler(loom::CustomEvent*) {
    ListScrollView* list = getStageList();
    // Only the first tutorial to close after the first clear points on; a later one (the book's)
    // must not stack a second arrow or pull the list back.
    if (!list || nextPotShown || m_UpdateStage != 1 || !UserInfo::getInstance()->hasWandToPlay()) return;
    // Set before the picture is loaded, so the list is moved once even if the arrow is missing.
    nextPotShown = true;
    if (loom::Sprite* arrow = ImageManager::getSprite(kTutorialArrow)) {
        arrow->setPosition(kTutorialArrowAt);
        arrow->setName(kTutorialArrowName);
        // As a child of the list, the arrow scrolls along with the pots.
        list->addChild(arrow, 2);
        // Each round rises by 30 and sinks by 30 in one second, so the arrow ends where it began
        // and does not drift.
        arrow->runAction(loom::RepeatForever::create(loom::Sequence::create(
            loom::MoveBy::create(kTutorialArrowTime, loom::Vec2(0, kTutorialArrowRise)),
            loom::MoveBy::create(kTutorialArrowTime, loom::Vec2(0, -kTutorialArrowRise)))));
    }
    list->setMoveTo(2, 0);
}

// -------------------------------------------------------------------------------------- resize

void EpisodeMain::onResize() {
    const MapLayout::Screen screen = MapLayout::current();
    const loom::Vec2 background = MapLayout::background(screen);
    // The parts are found by the tags they were added with and placed by the same MapLayout
    // functions as in init.
    positionByTag(kBackgroundTag, background.x, background.y, GameConfig::getInstance()->contentScale, this);
    const loom::Vec2 title = MapLayout::title(screen);
    positionByTag(kTitleTag, title.x, title.y, this);
    const loom::Vec2 book = MapLayout::bookButton(screen);
    positionByTag(kBookTag, book.x, book.y, this);
    placePanels(screen);
    if (navigatePanel && EpisodeMainHooks::resizeNavigatePanel)
        EpisodeMainHooks::resizeNavigatePanel(navigatePanel.get());

    ListScrollView* list = getStageList();
    if (!list) return;
    resizeStageList(list, screen);
    // While a new player's tutorial applies, portrait sends the list back to index 1. This has to
    // follow resizeStageList, which restores the old scroll position and would undo it.
    if (!screen.landscape() && tutorialShown && UserInfo::getInstance()->bestStage <= 1)
        list->setMoveTo(1, 0);
}

void EpisodeMain::resizeStageList(ListScrollView* list, const MapLayout::Screen& screen) {
    // Set up again for the new width, so the list centres and shows its pots for that width; the
    // player keeps the place the list was scrolled to.
    const loom::Vec2 scrolled = list->getInnerContainerPosition();
    // The old position is read before this call and set again after it, since setting the list up
    // anew may move its content.
    list->initWithParams(screen.width, MapLayout::kListHeight, MapLayout::kPotSpacing, list->getTotalCount(),
                         loom::ScrollView::Direction::Horizontal, 1, MapLayout::kListEndMargin);
    list->setInnerContainerPosition(scrolled);
    list->setPosition(MapLayout::stageList(screen));
}
