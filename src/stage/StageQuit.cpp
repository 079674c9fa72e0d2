/*
 * Builds the card in init, holds play with a "pause" event on entering, and ends that pause with
 * the player's answer. Both buttons and the back key lead to the two handlers, which hand the same
 * `answered` flag to OverlayAnswer. `paused` records that the event went out, and onClose reads it
 * to decide whether a resume is still owed.
 */
#include "stage/StageQuit.h"

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "foundation/SpriteButton.h"
#include "stage/OverlayAnswer.h"
#include "stage/OverlayArt.h"

namespace {
const char* const kCaptionStyle = "popup_txt_003";
const int kCaptionSize = 28;
const char* const kWandCost = "-1";
// Any non-null marker: like the pause button, the card hides the picture while play stands.
int pauseMarker = 1;
}  // namespace

StageQuit* StageQuit::create() {
    return loom::createAutoreleased<StageQuit>();
}

// The button callbacks capture this card as a plain pointer, so a button that outlives it must not
// call back into it.
StageQuit::~StageQuit() {
    OverlayArt::silenceButtons(getContent());
}

bool StageQuit::init() {
    if (!BasePopup::init(0, false, TWEEN_DROP, 0.4f, false)) return false;
    createUserWand();
    setContentSize(static_cast<float>(kWidth), static_cast<float>(kHeight));
    addArt();
    return addButtons();
}

void StageQuit::addArt() {
    OverlayArt::addPicture(this, "images/common/frame/frame_m.png", 47, 3, 456, 435);
    OverlayArt::addKeyText(this, 280, 50, "popup_title_001", 36, "popup_title_quit", 44, 147);
    OverlayArt::addKeyText(this, 280, 45, "popup_txt_007", 30, "popup_msg_quit", 42, 108);
    OverlayArt::addPanel(this, "images/popup/puzzle/cbg_current.png", loom::Rect(20, 10, 322, 28), 285, 163,
                         43, 0);
    OverlayArt::addPicture(this, "images/common/item/item_wand.png", -16, -4, 91, 125);
    OverlayArt::addPicture(this, "images/popup/stage/cbg_talkbox.png", 85, 4);
    OverlayArt::addPlainText(this, 35, 35, "popup_txt_008", 30, TEXT_MIDDLE_LEFT, kWandCost, 86, 27);
    OverlayArt::addPicture(this, "images/common/avatar/surprise.png", -219, -39, 174, 370);
}

bool StageQuit::addButtons() {
    SpriteButton* resume = OverlayArt::addButton(
        this, OverlayArt::stretchedFace("images/common/btn/blue_b.png", loom::Rect(20, 20, 37, 150), 144, 57),
        -32, -117, [this] { onResumeHandler(); });
    SpriteButton* quit = OverlayArt::addButton(
        this, OverlayArt::stretchedFace("images/common/btn/red_b.png", loom::Rect(20, 20, 37, 150), 144, 57),
        118, -117, [this] { onQuitHandler(); });
    // Checked before the captions, which use both pointers; a missing button makes init fail.
    if (!resume || !quit) return false;
    resume->setTextBox(kCaptionStyle, kCaptionSize, "common_button_resume", 2, 0, 2);
    quit->setTextBox(kCaptionStyle, kCaptionSize, "common_button_quit", 2, 0, 2);
    return true;
}

void StageQuit::onEnter() {
    BasePopup::onEnter();
    // A card that enters the scene again raises no second pause, and neither does one that may no
    // longer answer.
    if (paused || !OverlayAnswer::mayAnswer(this, answered)) return;
    paused = true;
    loom::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("pause", &pauseMarker);
}

void StageQuit::onClose() {
    // While an answer is still owed, closing becomes Resume and the base close is skipped on this
    // call. Without a pause, or once mayAnswer refuses, the base class closes the card.
    if (paused && OverlayAnswer::mayAnswer(this, answered)) {
        onResumeHandler();
        return;
    }
    BasePopup::onClose();
}

void StageQuit::onResumeHandler() {
    OverlayAnswer::raise(this, answered, "resume");
}

void StageQuit::onQuitHandler() {
    OverlayAnswer::raise(this, answered, "quit");
}
