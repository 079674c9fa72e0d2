/*
 * Builds a layer of buttons when the bar first enters and slides it between two x positions. Each
 * entry also brings the switches in line with SoundManager and registers the touch listener if it
 * is not registered. toggle settles the open flag and raises the sliding flag, slideTo runs the
 * move, and slideFinished lowers the flag at its end; in between, toggle refuses calls. Button
 * clicks end in SoundManager, a custom event, a popup or a call on GameManager.
 */
#include "stage/OptionList.h"

#include <new>

#include "core/GameManager.h"
#include "core/UserInfo.h"
#include "engine/actions/Actions.h"
#include "engine/actions/Ease.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/nodes/NineSliceSprite.h"
#include "foundation/ImageManager.h"
#include "foundation/SoundManager.h"
#include "foundation/SpriteAnimation.h"
#include "foundation/SpriteButton.h"
#include "foundation/SpriteToggleButton.h"
#include "stage/StagePause.h"
#include "stage/StageQuit.h"

namespace {
const char* const kBackground = "images/panels/bg_option_panel.png";
const float kStageWidth = 220;
const float kJigsawWidth = 409;
const float kBarHeight = 72;
const int kSwitchFrameWidth = 59;
const int kSwitchFrameHeight = 61;
const int kSwitchFrameDelayMs = 70;
// Each place lies 63 after the one before, and both bars end 44 past their last button: 220 - 176
// in the stage, 409 - 365 in the jigsaw. One more button needs a new place and a wider bar.
const float kMusicX = 50;
const float kEffectsX = 113;
const float kThirdX = 176;
const float kFourthX = 239;
const float kFifthX = 302;
const float kSixthX = 365;
// Any non-null marker: the pause listeners only test the data against null.
int pauseMarker = 1;

loom::EventDispatcher* dispatcher() {
    return loom::Director::getInstance()->getEventDispatcher();
}
}  // namespace

OptionList* OptionList::create(GameState state) {
    auto* list = new (std::nothrow) OptionList();
    // A failed allocation gives null here, so list is tested before the two init steps; the second
    // runs only when the first succeeded.
    return loom::finishCreate(list, list && list->init() && list->initWithParams(state));
}

OptionList::~OptionList() {
    // The handler captures this bar, so it is dropped first: the listener is reference counted and
    // may outlive the bar.
    if (touchListener) touchListener->onTouchBegan = nullptr;
    // The director may be gone before the bar is, hence the peek and the test.
    if (loom::Director* director = loom::Director::peekInstance()) {
        if (touchListener) director->getEventDispatcher()->removeListener(touchListener.get());
        director->getEventDispatcher()->removeListenersForTarget(this, false);
    }
    // A button kept alive elsewhere must not call into a bar that has gone.
    if (slideLayer)
        for (loom::Node* child : slideLayer->getChildren())
            if (auto* button = dynamic_cast<SpriteButton*>(child)) button->onClick = nullptr;
}

bool OptionList::initWithParams(GameState state) {
    // Only the state is stored here. The buttons come with the first onEnter, so getButton gives
    // null until then.
    gameState = state;
    return true;
}

void OptionList::onEnter() {
    loom::Node::onEnter();
    // The layer doubles as the mark that the bar was built, so entering again keeps the same
    // buttons and the open or closed state.
    if (!slideLayer) buildBar();
    // Runs on each entry, not just the first, because the sound choices can change while the bar
    // is off the screen.
    syncSwitches();
    listenForOutsideTouches();
}

// A bar taken off the screen mid-slide would keep its slide flag for good and never move again:
// it ends where it was going.
void OptionList::onExit() {
    if (isSliding && slideLayer) {
        // Stopping the action also drops the call at its end, which would have cleared isSliding,
        // so position and flag are settled by hand. isOpen needs nothing: toggle set it when the
        // slide began.
        slideLayer->stopActionByTag(kSlideActionTag);
        slideLayer->setPosition(slideTarget, 0);
        isSliding = false;
    }
    loom::Node::onExit();
}

// ------------------------------------------------------------------------------------ building

void OptionList::buildBar() {
    slideLayer = loom::Node::create();
    slideLayer->setAnchorPoint(loom::Vec2(0, 0.5f));
    addChild(slideLayer.get());

    const bool jigsaw = gameState == GAME_STATE_JIGSAW;
    panelBackground = loom::NineSliceSprite::createWithTexture(ImageManager::getTexture(kBackground),
                                                               loom::Rect(50, 0, 248, 72));
    // Without a background the buttons still get built, but touches outside no longer close the
    // bar, as onTouchBegan needs its area.
    if (panelBackground) {
        panelBackground->setPreferredSize(loom::Size2(jigsaw ? kJigsawWidth : kStageWidth, kBarHeight));
        panelBackground->setAnchorPoint(loom::Vec2(0, 0.5f));
        panelBackground->setPosition(0, 0);
        slideLayer->addChild(panelBackground.get(), 0, kBackgroundTag);
    }
    addSwitches();
    if (jigsaw) {
        if (SpriteButton* guide = addButton("images/panels/btn_guide.png", kGuideTag, kThirdX))
            guide->onClick = [this](loom::Ref*) { onGuideHandler(); };
        if (SpriteButton* arrange = addButton("images/panels/btn_arrange.png", kArrangeTag, kFourthX))
            arrange->onClick = [this](loom::Ref*) { onArrageHandler(); };
        if (SpriteButton* pause = addButton("images/panels/btn_pause.png", kPauseTag, kFifthX))
            pause->onClick = [this](loom::Ref*) { onPauseHandler(); };
        if (SpriteButton* quit = addButton("images/panels/btn_exit.png", kQuitTag, kSixthX))
            quit->onClick = [this](loom::Ref*) { onQuitHandler(); };
    } else if (SpriteButton* exit = addButton("images/panels/btn_exit.png", kExitTag, kThirdX)) {
        exit->onClick = [this](loom::Ref*) { onExitHandler(); };
    }
    // Starts closed without a slide. The jigsaw bar is 409 wide, so from -470 its right edge lies
    // at -61, left of this node's origin.
    slideLayer->setPosition(kClosedX, 0);
    slideTarget = kClosedX;
}

void OptionList::addSwitches() {
    SoundManager* sound = SoundManager::getInstance();
    if (SpriteToggleButton* music =
            addSwitch("images/panels/btn_bgm.png", kMusicTag, kMusicX, sound->bgmEnabled))
        music->onClick = [this](loom::Ref*) { onToggleBGMHandler(); };
    if (SpriteToggleButton* effects =
            addSwitch("images/panels/btn_effect.png", kEffectsTag, kEffectsX, sound->soundEnabled))
        effects->onClick = [this](loom::Ref*) { onToggleSoundHandler(); };
}

// Frame 0 shows the switch on, frame 1 off.
SpriteToggleButton* OptionList::addSwitch(const char* sheet, int tag, float x, bool on) {
    SpriteAnimation* frames = SpriteAnimation::create(sheet, kSwitchFrameWidth, kSwitchFrameHeight,
                                                      kSwitchFrameDelayMs, -1, false, false);
    // The toggled state means off, so the choice is turned round: music enabled passes false and
    // shows frame 0.
    SpriteToggleButton* button = SpriteToggleButton::create(frames, !on);
    if (!button) return nullptr;
    button->setPosition(x, 0);
    slideLayer->addChild(button, 1, tag);
    return button;
}

SpriteButton* OptionList::addButton(const char* picture, int tag, float x) {
    SpriteButton* button = SpriteButton::create(ImageManager::getSprite(picture), true);
    if (!button) return nullptr;
    button->setPosition(x, 0);
    slideLayer->addChild(button, 1, tag);
    return button;
}

SpriteButton* OptionList::getButton(int tag) const {
    // The cast also turns away the background, which has a tag on the same layer but is no button.
    // A tag the current state does not use gives null, so callers must test the result.
    return slideLayer ? dynamic_cast<SpriteButton*>(slideLayer->getChildByTag(tag)) : nullptr;
}

void OptionList::syncSwitches() {
    SoundManager* sound = SoundManager::getInstance();
    // A switch that could not be created is skipped, and the other is still brought up to date.
    if (auto* music = dynamic_cast<SpriteToggleButton*>(getButton(kMusicTag)))
        music->setToggleState(!sound->bgmEnabled);
    if (auto* effects = dynamic_cast<SpriteToggleButton*>(getButton(kEffectsTag)))
        effects->setToggleState(!sound->soundEnabled);
}

// --------------------------------------------------------------------------------- touches

void OptionList::listenForOutsideTouches() {
    if (!touchListener) {
        // One listener is made and kept for the bar's whole life; later entries only register it
        // again when needed.
        touchListener = loom::TouchOneListener::create();
        touchListener->onTouchBegan = [this](loom::Touch* touch, loom::Event*) {
            return onTouchBegan(touch);
        };
    }
    // Listeners do not survive a reset of the director; take it up again.
    if (!touchListener->isRegistered())
        dispatcher()->addListenerWithSceneGraphPriority(touchListener.get(), this);
}

// Never claims: the touch goes on to whatever lies below.
bool OptionList::onTouchBegan(loom::Touch* touch) {
    // isOpen turns false as soon as closing starts, so touches during that slide are ignored.
    // While the bar slides out isOpen is already true, but toggle refuses the call until the slide
    // ends.
    if (!isOpen || !panelBackground) return false;
    // Measured in the background's own space, so the bar's current position is accounted for. The
    // edges count as inside: x equal to the width keeps the bar open, anything beyond closes it.
    const loom::Vec2 local = panelBackground->convertToNodeSpace(touch->getLocation());
    const loom::Size2& size = panelBackground->getContentSize();
    if (local.x < 0 || local.x > size.width || local.y < 0 || local.y > size.height) toggle(false);
    return false;
}

// ------------------------------------------------------------------------------------- sliding

void OptionList::toggle(bool forceClose) {
    // One slide at a time: a call during a slide is dropped, not queued.
    if (isSliding || !slideLayer) return;
    slideLayer->stopActionByTag(kSlideActionTag);
    isSliding = true;
    // With forceClose an already closed bar still runs a slide to kClosedX, and further calls are
    // ignored for those 0.3 seconds.
    const bool opening = forceClose ? false : !isOpen;
    // Set at the start of the slide, so getIsOpen tells where the bar is heading, not where it is.
    isOpen = opening;
    slideTo(opening ? kOpenX : kClosedX, opening);
}

void OptionList::slideTo(float x, bool opening) {
    // Remembered so that onExit can put the layer at its goal when the slide is cut short.
    slideTarget = x;
    loom::ActionInterval* move =
        loom::MoveTo::create(opening ? kOpenSeconds : kCloseSeconds, loom::Vec2(x, 0));
    loom::FiniteTimeAction* eased = move;
    // A small overshoot on the way out.
    if (opening) eased = loom::easeBackOut(move);
    // The call comes after the move and frees the bar for the next toggle. The tag goes on the
    // whole sequence, so stopping by tag ends the move and the call together.
    loom::Action* slide = loom::Sequence::create(eased, loom::Call::create([this] { slideFinished(); }));
    slide->setTag(kSlideActionTag);
    slideLayer->runAction(slide);
}

void OptionList::slideFinished() {
    isSliding = false;
}

// ------------------------------------------------------------------------------------- buttons

// The switch flipped itself; the stored choice is what counts, so the switch follows it.
void OptionList::onToggleBGMHandler() {
    // The flip must come before the sync, which reads the flag it changes.
    SoundManager::getInstance()->flipBgm();
    syncSwitches();
}

void OptionList::onToggleSoundHandler() {
    SoundManager::getInstance()->flipSound();
    syncSwitches();
}

void OptionList::onExitHandler() {
    // Leaving the stage goes through a dialog; if it cannot be created, the click does nothing.
    if (StageQuit* quit = StageQuit::create()) GameManager::getInstance()->showPopup(quit, false);
}

void OptionList::onGuideHandler() {
    dispatcher()->dispatchCustomEvent("image_guide");
}

void OptionList::onArrageHandler() {
    dispatcher()->dispatchCustomEvent("piece_arrage");
}

void OptionList::onPauseHandler() {
    // The event goes out before the popup is shown. The marker lives at file scope, so its address
    // stays valid however long a listener keeps it.
    dispatcher()->dispatchCustomEvent("pause", &pauseMarker);
    if (StagePause* pause = StagePause::create()) GameManager::getInstance()->showPopup(pause, false);
}

void OptionList::onQuitHandler() {
    // Goes straight to the current episode, without the StageQuit dialog that the stage's exit
    // button shows.
    GameManager::getInstance()->episodeLoading(UserInfo::getInstance()->getCurrentEpisode());
}
