/*
 * Builds the pause card from its pictures, texts and three buttons, and turns a tap on a button
 * into a named answer. The buttons and the close path meet in the three handlers, which differ
 * only in the event name they pass on. They all hand over the same answered flag, which onClose
 * also consults to choose between answering and really closing.
 */
#include "stage/StagePause.h"

#include "foundation/SpriteButton.h"
#include "stage/OverlayAnswer.h"
#include "stage/OverlayArt.h"

namespace {
const char* const kCaptionStyle = "popup_txt_003";
const int kCaptionSize = 38;
// Keeps Retry tappable when even the default picture is missing.
const int kRetrySpareWidth = 110;
const int kRetrySpareHeight = 70;
}  // namespace

StagePause* StagePause::create() {
    return loom::createAutoreleased<StagePause>();
}

StagePause::~StagePause() {
    // The button callbacks capture a raw pointer to this card, so the buttons are silenced before
    // it goes away.
    OverlayArt::silenceButtons(getContent());
}

bool StagePause::init() {
    if (!BasePopup::init(0, false, TWEEN_DROP, 0.4f, false)) return false;
    createUserWand();
    setContentSize(static_cast<float>(kWidth), static_cast<float>(kHeight));
    addArt();
    return addButtons();
}

void StagePause::addArt() {
    OverlayArt::addPicture(this, "images/common/frame/frame_m.png", 47, 3, 456, 435);
    OverlayArt::addKeyText(this, 280, 50, "popup_title_001", 36, "popup_title_pause", 45, 150);
    OverlayArt::addKeyText(this, 280, 45, "popup_txt_007", 30, "popup_msg_pause", 42, 95);
    OverlayArt::addPanel(this, "images/popup/puzzle/cbg_current.png", loom::Rect(20, 10, 322, 28), 321, 206,
                         44, -43);
    OverlayArt::addPicture(this, "images/common/avatar/sleep.png", -192, -16, 202, 413);
}

// One missing button makes this false and so fails init, because a card lacking one of its answers
// must not open. The captions wait until after that check, since they go through the button
// pointers.
bool StagePause::addButtons() {
    SpriteButton* resume = OverlayArt::addButton(
        this,
        OverlayArt::stretchedFace("images/common/btn/blue_big.png", loom::Rect(20, 20, 50, 141), 180, 70), 10,
        -6, [this] { onResumeHandler(); });
    SpriteButton* quit = OverlayArt::addButton(
        this,
        OverlayArt::stretchedFace("images/common/btn/red_big.png", loom::Rect(20, 20, 50, 109), 180, 70), 10,
        -90, [this] { onQuitHandler(); });
    SpriteButton* retry = OverlayArt::addButton(
        this,
        OverlayArt::pictureFace("images/popup/stage/btn_retry.png", kRetrySpareWidth, kRetrySpareHeight), 135,
        -46, [this] { onRetryHandler(); });
    if (!resume || !quit || !retry) return false;
    resume->setTextBox(kCaptionStyle, kCaptionSize, "common_button_resume", 2, 0, 2);
    quit->setTextBox(kCaptionStyle, kCaptionSize, "common_button_quit", 2, 0, 2);
    retry->setTextBox(kCaptionStyle, kCaptionSize, "common_button_retry", 0, 15, 2);
    return true;
}

void StagePause::onClose() {
    // While an answer may still be given, closing counts as Resume and returns early. Once that is
    // no longer so, the call reaches the base class and closes the card.
    if (OverlayAnswer::mayAnswer(this, answered)) {
        onResumeHandler();
        return;
    }
    BasePopup::onClose();
}

void StagePause::onResumeHandler() {
    OverlayAnswer::raise(this, answered, "resume");
}

void StagePause::onQuitHandler() {
    OverlayAnswer::raise(this, answered, "quit");
}

void StagePause::onRetryHandler() {
    OverlayAnswer::raise(this, answered, "retry");
}
