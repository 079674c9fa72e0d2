/*
 * Runs a stage from its first step to the way out, driven by custom events and popup callbacks.
 * onEnter builds the frame, the panel and the first board; each cleared step shows a notice, after
 * which StageInfo redraws its cells and onUpdate makes a new board. Most handlers first ask
 * course.take whether their move is allowed in the current phase and do nothing when it refuses,
 * so late or repeated events fall away. Clearing, failing and retrying all meet in
 * onStageFinished, and leaveStage then loads a stage or the episode map.
 */
#include "stage/StageMain.h"

#include "core/AdsUtil.h"
#include "core/BasePopup.h"
#include "core/GameConfig.h"
#include "core/GameManager.h"
#include "core/NetworkHandler.h"
#include "core/NetworkRequest.h"
#include "core/PopupType.h"
#include "core/SceneFactory.h"
#include "core/UserInfo.h"
#include "engine/core/Scene.h"
#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/nodes/NineSliceSprite.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "foundation/BgmType.h"
#include "foundation/CommonUtil.h"
#include "foundation/ImageManager.h"
#include "foundation/SoundManager.h"
#include "foundation/TextBox.h"
#include "stage/BoardMain.h"
#include "stage/BoardState.h"
#include "stage/GamePanel.h"
#include "stage/StageInfo.h"
#include "stage/StageKeep.h"
#include "stage/StageLayout.h"
#include "stage/StageMainHooks.h"
#include "stage/StageQuit.h"

namespace {

const char* const kSketchbookPicture = "images/stage/bg_sketchbook.png";
const char* const kFramePicture = "images/stage/frame.png";
const char* const kTabPicture = "images/popup/stage/cbg_step.png";
const char* const kParticleFiles[] = {"particle/particle_texture_001.plist",
                                      "particle/particle_texture_002.plist"};
const char* const kNoticeTimer = "stage_notice";
const char* const kOfferTimer = "stage_offer";
// Preview groups carry the step's number plus this, so a rebuilt frame replaces them.
constexpr int kPreviewTagBase = 100;
const loom::Rect kTabCapInsets(10, 10, 92, 92);

// The scene's main layer registers itself with the scene factory when the library loads.
const bool kRegistered = [] {
    SceneFactory::registerBuilder(SCENE_STAGE, [](int, int) { return StageMain::createScene(); });
    return true;
}();

}  // namespace

loom::Scene* StageMain::createScene() {
    (void)kRegistered;
    loom::Scene* scene = loom::Scene::create();
    StageMain* layer = create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer, 0, SceneFactory::kMainLayerTag);
    return scene;
}

StageMain* StageMain::create() {
    auto* layer = new (std::nothrow) StageMain();
    return loom::finishCreate(layer, layer && layer->init());
}

StageMain::~StageMain() = default;

// Lays down the parts that last for the whole stage; the frame, panel and board wait for onEnter.
// The stage data is read from the game manager once, here, so it must be in place before the scene
// is created. Missing pictures are skipped.
bool StageMain::init() {
    if (!BaseLayer::init()) return false;
    stageInfo = GameManager::stageInfo;
    background = ImageManager::getSprite(CommonUtil::getEpisodeBackground(themeColorType()));
    if (background) addChild(background.get());
    placeBackground();
    holder = loom::Node::create();
    addChild(holder.get());
    placeHolder();
    sketchbook = ImageManager::getSprite(kSketchbookPicture);
    if (sketchbook) holder->addChild(sketchbook.get());
    return true;
}

// Without a current episode the first colour type stands in, so the background and previews still
// have a theme.
int StageMain::themeColorType() const {
    UserInfo* user = UserInfo::getInstance();
    return user->currentEpisode ? GameConfig::getInstance()->getColoredType(user->getCurrentEpisode()) : 1;
}

// ------------------------------------------------------------------------------------- layout

void StageMain::placeBackground() {
    if (!background) return;
    GameConfig* config = GameConfig::getInstance();
    background->setScale(config->contentScale);
    background->setPosition(static_cast<float>(config->contentWidth / 2),
                            static_cast<float>(config->contentHeight / 2));
}

void StageMain::placeHolder() {
    GameConfig* config = GameConfig::getInstance();
    holder->setPosition(StageLayout::holderPosition(config->contentWidth, config->contentHeight,
                                                    config->isLandscape(), GameConfig::m_UseBottomBanner));
}

// The board is a child of this layer and not of the holder, so it does not follow when the holder
// moves. placeHolder must therefore run before this, as it does in onResize.
void StageMain::placeBoard() {
    if (!board || !sketchbook) return;
    board->setPosition(StageLayout::boardPosition(holder->getPosition(), sketchbook->getContentSize()));
}

void StageMain::onResize() {
    BaseLayer::onResize();
    placeBackground();
    placeHolder();
    placeBoard();
    if (panel) panel->onResize();
}

// ------------------------------------------------------------------------------------- entering

void StageMain::onEnter() {
    BaseLayer::onEnter();
    // Without stage data there is nothing to play; the game manager only comes here after a load.
    if (entered || !stageInfo) return;
    // Entering again must not build a second frame, panel or set of listeners.
    entered = true;
    AdsUtil::getInstance()->showBanner(AdsUtil::kBottomBanner);
    if (StageMainHooks::notePlayedStage) StageMainHooks::notePlayedStage(stageInfo->stage);
    buildFrame();
    panel = GamePanel::create();
    if (panel) addChild(panel.get());
    registerListeners();
    // The panel has to exist by now, because onUpdate refreshes it before it makes the board.
    onUpdate();
}

void StageMain::onExit() {
    BaseLayer::onExit();
    if (!entered) return;
    // The banner stays when the manager's current scene is still a stage, as when one stage scene
    // replaces another.
    if (GameManager::getInstance()->getCurrentSceneType() != SCENE_STAGE)
        AdsUtil::getInstance()->hideBanner(AdsUtil::kBottomBanner);
    // Whatever took the player away (a result, a lost connection), the stage's music ends here.
    SoundManager* sound = SoundManager::getInstance();
    // The type check spares music that another scene has already started.
    if (sound->bgmType == BGM_STAGE) sound->stopBgm();
}

// A missing picture leaves the frame without a size of its own, but the node is still made, since
// tabs and previews hang on it. The tab holder is separate so that addTabs can empty it without
// touching the picture or the previews.
void StageMain::buildFrame() {
    frame = loom::Node::create();
    if (loom::Sprite* picture = ImageManager::getSprite(kFramePicture)) {
        frame->setContentSize(picture->getContentSize());
        frame->addChild(picture);
    }
    const loom::Size2 book = sketchbook ? sketchbook->getContentSize() : loom::Size2();
    frame->setPosition(StageLayout::framePosition(frame->getContentSize(), book));
    holder->addChild(frame.get());
    tabHolder = loom::Node::create();
    frame->addChild(tabHolder.get());
}

void StageMain::registerListeners() {
    listen("stage_completed", [this](loom::CustomEvent* event) { onStageCompleted(event); });
    listen("out_of_paint", [this](loom::CustomEvent* event) { onOutOfPaint(event); });
    listen("quit", [this](loom::CustomEvent* event) { onQuitHandler(event); });
    listen("pause", [this](loom::CustomEvent* event) { onPauseHandler(event); });
    listen("resume", [this](loom::CustomEvent* event) { onResumeHandler(event); });
    listen("retry", [this](loom::CustomEvent* event) { onRetryHandler(event); });
}

void StageMain::listen(const std::string& eventName, std::function<void(loom::CustomEvent*)> handler) {
    CommonUtil::listenWhileRunning(this, eventName, std::move(handler));
}

// ------------------------------------------------------------------------------------- steps

void StageMain::onUpdate() {
    if (!stageInfo) return;
    if (board) {
        // The finished step's board must hear nothing more: no touches, events or timers.
        CommonUtil::safeRemoveChild(board.get(), true);
        board = nullptr;
    }
    if (panel) panel->onUpdate();
    const loom::Size2 book = sketchbook ? sketchbook->getContentSize() : loom::Size2();
    board = BoardMain::create(stageInfo.get(), book.width, book.height, StageLayout::kBoardSize);
    if (board) {
        // boardPosition gives the sketchbook's lower-left corner, which fits only an anchor at the
        // board's own corner.
        board->setAnchorPoint(loom::Vec2(0, 0));
        placeBoard();
        addChild(board.get());
    }
    SoundManager::getInstance()->playBgm(BGM_STAGE);
    addTabs();
    addPreviews();
}

// Clears the old tabs first, so the one for the step just begun disappears. The plate is added
// before the letter to lie beneath it.
void StageMain::addTabs() {
    if (!tabHolder) return;
    tabHolder->removeAllChildren();
    const loom::Size2 side(static_cast<float>(StageLayout::kTabSide), static_cast<float>(StageLayout::kTabSide));
    for (int step : StageLayout::tabSteps(stageInfo->step)) {
        loom::Node* tab = loom::Node::create();
        tab->setPosition(StageLayout::tabPosition(step));
        if (loom::NineSliceSprite* plate = loom::NineSliceSprite::create(kTabPicture, kTabCapInsets)) {
            plate->setPreferredSize(side);
            tab->addChild(plate);
        }
        if (TextBox* letter = TextBox::create(StageLayout::kTabSide, StageLayout::kTabSide, "popup_txt_011", 30,
                                              TEXT_CENTER, TEXT_OVERFLOW_SHRINK)) {
            letter->setText(StageLayout::stepLetter(step));
            tab->addChild(letter);
        }
        tabHolder->addChild(tab, 0, step);
    }
}

void StageMain::addPreviews() {
    // Results are stored from index 0, so step 1 reads entry 0. An empty entry has no preview.
    for (int step = 1; step <= StageLayout::kStepCount; ++step)
        if (!stageInfo->stepResults[step - 1].empty()) onCreatePreview(step);
}

// Draws a small copy of a step's result, taking away the step's earlier preview first so that
// repeated calls do not stack. For half 5 a square shrinks from 50 to 8.4 points, a scale of
// 0.168.
void StageMain::onCreatePreview(int step) {
    if (!frame || !stageInfo || step < 1 || step > StageLayout::kStepCount) return;
    frame->removeChildByTag(kPreviewTagBase + step);
    const int side = stageInfo->half;
    const float scale = StageLayout::previewCell(side) / StageLayout::kSquareSide;
    const std::string colored = CommonUtil::getEpisodeColored(themeColorType());
    loom::Node* group = loom::Node::create();
    for (const loom::Vec2& centre : StageLayout::previewSquares(stageInfo->stepResults[step - 1], side)) {
        loom::Sprite* square = ImageManager::getSprite(colored);
        if (!square) continue;
        CommonUtil::scaleImage(square, StageLayout::kSquareSide, StageLayout::kSquareSide);
        // The wrapping node carries the preview scale, leaving the fit to 50 points that
        // scaleImage gives the sprite untouched.
        loom::Node* cell = loom::Node::create();
        cell->addChild(square);
        cell->setScale(scale);
        cell->setPosition(centre);
        group->addChild(cell);
    }
    group->setPosition(StageLayout::previewPosition(step));
    frame->addChild(group, 0, kPreviewTagBase + step);
}

// ------------------------------------------------------------------------------------- step cleared

void StageMain::onStageCompleted(loom::CustomEvent*) {
    if (!course.take(StageCourse::STEP_COMPLETED)) return;
    GameManager::getInstance()->removeTutorial();
    scheduleOnce([this](float) { onNoticeDelayCall(); }, kNoticeDelay, kNoticeTimer);
}

void StageMain::onNoticeDelayCall() {
    // The phase may have changed while the timer ran; the notice then no longer applies.
    if (course.getPhase() != StageCourse::STEP_NOTICE) return;
    SoundManager::getInstance()->pauseBgm();
    stageInfo->stepClearTime = stageInfo->playTime;
    // The last step gets the notice for the whole stage, with particles; earlier steps get one
    // that names the step. When a hook is not set, showPopup receives null and calls
    // onNoticeCompleted at once, so the stage still moves on.
    if (stageInfo->step >= StageLayout::kStepCount) {
        BasePopup* notice = StageMainHooks::stageClear ? StageMainHooks::stageClear() : nullptr;
        showPopup(notice, &StageMain::onNoticeCompleted);
        addStageClearParticles();
        return;
    }
    BasePopup* notice = StageMainHooks::stepClear ? StageMainHooks::stepClear(stageInfo->step) : nullptr;
    showPopup(notice, &StageMain::onNoticeCompleted);
}

void StageMain::addStageClearParticles() {
    GameConfig* config = GameConfig::getInstance();
    for (const char* file : kParticleFiles) {
        loom::ParticleSystem* burst = loom::ParticleSystem::create(file);
        if (!burst) continue;
        burst->setPosition(static_cast<float>(config->contentWidth / 2),
                           static_cast<float>(config->contentHeight - kParticleBelowTop));
        // Order 1 puts the burst above the background, holder, panel and board, which were added
        // without an order.
        addChild(burst, 1);
    }
}

void StageMain::onNoticeCompleted(Result result) {
    // Read before onUpdateStep raises the step; the choice of move and the branch below both
    // depend on it.
    const bool lastStep = stageInfo->step >= StageLayout::kStepCount;
    if (!course.take(lastStep ? StageCourse::LAST_NOTICE_CLOSED : StageCourse::NOTICE_CLOSED)) return;
    getEventDispatcher()->dispatchCustomEvent("item_unused");
    if (lastStep) {
        cleared = true;
        // onStageFinished counts its calls, so it must start from zero to show the result card.
        finishCount = 0;
        onStageFinished(result);
        return;
    }
    GameManager* manager = GameManager::getInstance();
    manager->removeTutorial();
    manager->removeAllPopup();
    // The new cells must be decided before onUpdate, which builds the board from them.
    stageInfo->onUpdateStep(stageInfo->step + 1);
    onUpdate();
}

// Moves on without a notice or a stored clear time, and only during play. On the last step it does
// nothing, since there is no fifth quarter.
void StageMain::onNextStep() {
    if (!course.isPlaying() || stageInfo->step >= StageLayout::kStepCount) return;
    GameManager* manager = GameManager::getInstance();
    manager->removeTutorial();
    manager->removeAllPopup();
    stageInfo->onUpdateStep(stageInfo->step + 1);
    onUpdate();
}

// ------------------------------------------------------------------------------------- finishing

void StageMain::onStageFinished(Result result) {
    ++finishCount;
    if (finishCount == 1) {
        // Play is over: the clock stops and the board takes no more strokes under the card.
        getEventDispatcher()->dispatchCustomEvent("pause");
        SoundManager::getInstance()->stopBgm();
        // A retry has no card to wait for, so it makes the second call itself with the result that
        // onRetryHandler prepared.
        if (retry) {
            onStageFinished(result);
        } else if (cleared) {
            BasePopup* card =
                StageMainHooks::stageComplete ? StageMainHooks::stageComplete(stageInfo->stage) : nullptr;
            showPopup(card, &StageMain::onStageFinished);
        } else {
            // Pieces found in a failed play are lost.
            stageInfo->pieceCount = 0;
            BasePopup* card = StageMainHooks::stageFailed
                                  ? StageMainHooks::stageFailed(stageInfo->stage, failReason)
                                  : nullptr;
            showPopup(card, &StageMain::onStageFinished);
        }
        return;
    }
    // The count is tested first, so the course is not moved by a call that is neither the first
    // nor the second.
    if (finishCount == 2 && course.take(StageCourse::RESULT_CLOSED)) leaveStage(result);
}

// StageCourse::afterResult picks the way out from the card's result and whether the player has a
// wand to play. Loading a stage returns early; otherwise the episode map opens, after a next stage
// above 0 has been noted for it.
void StageMain::leaveStage(const Result& result) {
    UserInfo* user = UserInfo::getInstance();
    const StageCourse::Next next = StageCourse::afterResult(result, user->hasWandToPlay());
    GameManager* manager = GameManager::getInstance();
    if (next.kind == StageCourse::Next::LOAD_STAGE) {
        manager->stageLoading(next.stage, next.step, next.fresh);
        return;
    }
    if (next.nextStageForMap > 0 && StageMainHooks::noteNextStage)
        StageMainHooks::noteNextStage(next.nextStageForMap);
    manager->episodeLoading(user->getCurrentEpisode());
}

// Callers take their course move first. The reason must be stored before onStageFinished, which
// hands it to the failed card.
void StageMain::failStage(int reason) {
    cleared = false;
    finishCount = 0;
    failReason = reason;
    onStageFinished(Result());
}

void StageMain::onStageFinishFailed(int reason) {
    if (!course.take(StageCourse::QUIT)) return;
    failStage(reason);
}

// The card is the same for quitting and for running out; the callback passed in tells what keeping
// or giving up means.
void StageMain::askToKeepPieces(void (StageMain::*callback)(Result)) {
    showPopup(StageKeep::create(stageInfo->pieceCount), callback);
}

// ------------------------------------------------------------------------------------- quit and retry

void StageMain::onQuitHandler(loom::CustomEvent*) {
    // Read once, so that the move taken and the branch below agree on whether there are pieces to
    // lose.
    const int pieces = stageInfo->pieceCount;
    if (!course.take(pieces > 0 ? StageCourse::QUIT_WITH_PIECES : StageCourse::QUIT)) return;
    GameManager::getInstance()->removeTutorial();
    if (pieces > 0)
        askToKeepPieces(&StageMain::onQuitStageKeepCallback);
    else
        failStage(FAIL_QUIT);
}

// Choosing to keep the pieces leads to the quit card, shown on top, and not straight back to the
// board. Otherwise the stage fails as a quit.
void StageMain::onQuitStageKeepCallback(Result result) {
    if (result.confirmed) {
        if (course.take(StageCourse::KEEP_PLAYING))
            GameManager::getInstance()->showPopup(StageQuit::create(), true);
        return;
    }
    if (course.take(StageCourse::GIVE_UP)) failStage(FAIL_QUIT);
}

// Goes through onStageFinished without a card, carrying the same stage and step. The wand count
// handed on is one below the player's brush count: 3 becomes 2.
void StageMain::onRetryHandler(loom::CustomEvent*) {
    if (!course.take(StageCourse::RETRY)) return;
    cleared = false;
    retry = true;
    finishCount = 0;
    failReason = FAIL_QUIT;
    Result again;
    again.stage = stageInfo->stage;
    again.step = stageInfo->step;
    again.wandCount = UserInfo::getInstance()->brush - 1;
    onStageFinished(again);
}

// ------------------------------------------------------------------------------------- out of marbles

void StageMain::onOutOfPaint(loom::CustomEvent*) {
    if (!course.take(StageCourse::OUT_OF_PAINT)) return;
    // Without a payload: the board locks but stays in sight, and the clock stops.
    getEventDispatcher()->dispatchCustomEvent("pause");
    scheduleOnce([this](float) { onDelayOutOfPaint(); }, kOfferDelay, kOfferTimer);
}

// Reached from the timer and again from onStageKeepCallback, so the phase check covers both a late
// timer and a changed course.
void StageMain::onDelayOutOfPaint() {
    if (course.getPhase() != StageCourse::OFFER) return;
    BasePopup* offer =
        StageMainHooks::outOfPopup ? StageMainHooks::outOfPopup(POPUP_OUT_OF_BALLS, stageInfo->stage, 1) : nullptr;
    showPopup(offer, &StageMain::onOutofPopUpCallback);
}

// Counts as a purchase when the result is confirmed and names this stage; other answers are a
// refusal. A refusal with pieces found asks about them before the stage fails.
void StageMain::onOutofPopUpCallback(Result result) {
    if (result.stage == stageInfo->stage && result.confirmed) {
        if (!course.take(StageCourse::OFFER_BOUGHT)) return;
        // Offline the local store has nothing to record for marbles the server sold, and the
        // player goes on playing without an offline notice.
        NetworkRequest* request = NetworkRequest::create("stage/postStageUseItem", nullptr, true);
        request->addParams("playidx", stageInfo->playIdx);
        request->addParams("item", "10");
        NetworkHandler::getInstance()->sendRequest(request);
        int bought = kMarblesBought;
        // The number travels as a pointer to a local, so a listener has to copy it during the
        // dispatch and not keep the pointer.
        getEventDispatcher()->dispatchCustomEvent("update_paint", &bought);
        // The course must have taken OFFER_BOUGHT before this: while the phase is still OFFER,
        // onResumeHandler answers a resume with another pause.
        getEventDispatcher()->dispatchCustomEvent("resume");
        return;
    }
    const int pieces = stageInfo->pieceCount;
    if (!course.take(pieces > 0 ? StageCourse::OFFER_DECLINED_WITH_PIECES : StageCourse::OFFER_DECLINED)) return;
    if (pieces > 0)
        askToKeepPieces(&StageMain::onStageKeepCallback);
    else
        failStage(FAIL_OUT_OF_PAINT);
}

// Keeping the pieces brings the marble offer back, because the board cannot go on without marbles.
// Giving up fails the stage for lack of paint.
void StageMain::onStageKeepCallback(Result result) {
    if (result.confirmed) {
        if (course.take(StageCourse::KEEP_PLAYING)) onDelayOutOfPaint();
        return;
    }
    if (course.take(StageCourse::GIVE_UP)) failStage(FAIL_OUT_OF_PAINT);
}

// ------------------------------------------------------------------------------------- pause and resume

void StageMain::onPauseHandler(loom::CustomEvent* event) {
    SoundManager::getInstance()->pauseBgm();
    if (!board) return;
    // The pause button and the option bar hide the picture; running out of marbles does not.
    if (event && event->getUserData()) board->setVisible(false);
    board->setBoardState(BOARD_LOCKED);
}

void StageMain::onResumeHandler(loom::CustomEvent*) {
    // The board is shown even if the resume is refused below, so a picture hidden by a pause does
    // not stay hidden.
    if (board) board->setVisible(true);
    if (!course.take(StageCourse::RESUME)) {
        // Play is held for the offer or over: whatever heard this resume before us (the clock,
        // in front of the layer) must stand again.
        const StageCourse::Phase phase = course.getPhase();
        if (phase == StageCourse::OFFER || phase == StageCourse::FINISHING || phase == StageCourse::LEFT)
            getEventDispatcher()->dispatchCustomEvent("pause");
        return;
    }
    SoundManager::getInstance()->resumeBgm();
    // Unlocking comes after the course has accepted the resume, so a held or finished stage stays
    // locked.
    if (board) board->setBoardState(BOARD_PAINTING);
}

// ------------------------------------------------------------------------------------- popups

void StageMain::showPopup(BasePopup* popup, void (StageMain::*callback)(Result), bool top) {
    // The close callback holds this reference too, so the layer outlives the card's use of it.
    loom::RefPtr<StageMain> self(this);
    if (!popup) {
        (this->*callback)(Result());
        return;
    }
    popup->closeCallback = [self, callback](Result result) {
        // A card that closes after the scene was left calls back nobody.
        if (self->isRunning()) (self.get()->*callback)(result);
    };
    GameManager::getInstance()->showPopup(popup, top);
}
