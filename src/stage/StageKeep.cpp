/*
 * Builds a warning card with the piece count and two ways out. Both buttons end in onClose, and
 * the keep-playing one sets the result's confirmed flag first. onClose binds the callback to the
 * scene before the base class closes the card, so that order must stay.
 */
#include "stage/StageKeep.h"

#include "foundation/SpriteButton.h"
#include "foundation/StringUtil.h"
#include "stage/OverlayAnswer.h"
#include "stage/OverlayArt.h"

namespace {
// Keeps the close button tappable when even the default picture is missing.
const int kCloseSpareSide = 60;
}  // namespace

StageKeep* StageKeep::create(int pieceCount) {
    auto* popup = new (std::nothrow) StageKeep();
    return loom::finishCreate(popup, popup && popup->initWithParams(pieceCount));
}

// The button handlers capture this card, so the buttons under its content are silenced before it
// goes.
StageKeep::~StageKeep() {
    OverlayArt::silenceButtons(getContent());
}

// Succeeds only when both buttons could be made; missing pictures or texts in addArt do not stop
// the card.
bool StageKeep::initWithParams(int pieceCount) {
    if (!BasePopup::init(0, false, TWEEN_DROP, 0.4f, false)) return false;
    setContentSize(static_cast<float>(kWidth), static_cast<float>(kHeight));
    addArt(pieceCount);
    return addButtons();
}

void StageKeep::addArt(int pieceCount) {
    OverlayArt::addPicture(this, "images/common/frame/frame_m2.png", 49, -3);
    OverlayArt::addKeyText(this, 320, 50, "popup_title_001", 40, "popup_title_keep_going", 46, 162);
    OverlayArt::addKeyText(this, 320, 40, "popup_txt_005", 25, "popup_msg_giveup", 46, 112);
    OverlayArt::addPanel(this, "images/popup/puzzle/cbg_current.png", loom::Rect(20, 10, 322, 28), 321, 166,
                         46, -12);
    OverlayArt::addKeyText(this, 320, 95, "popup_txt_005", 20, "popup_msg_keep_going", 46, 16);
    OverlayArt::addPicture(this, "images/common/cbg/cbg_panel.png", 59, -53);
    OverlayArt::addPicture(this, "images/common/icon/icon_puzzle_big.png", -6, -52, 47, 50);
    OverlayArt::addPlainText(this, 80, 43, "common_txt_001", 28, TEXT_CENTER, StringUtil::getItoS(pieceCount),
                             56, -53);
}

bool StageKeep::addButtons() {
    SpriteButton* keepPlaying = OverlayArt::addButton(
        this, OverlayArt::stretchedFace("images/common/btn/red_b.png", loom::Rect(20, 20, 37, 150), 225, 57),
        55, -150, [this] { onKeepGoing(); });
    if (keepPlaying) keepPlaying->setTextBox("popup_txt_003", 28, "common_button_keep_playing", 2, 0, 2);
    OverlayArt::addPicture(this, "images/common/avatar/surprise.png", -200, -35, 177, 372);
    SpriteButton* close = OverlayArt::addButton(
        this, OverlayArt::pictureFace("images/common/btn/btn_x.png", kCloseSpareSide, kCloseSpareSide), 263,
        224, [this] { onClose(); });
    return keepPlaying && close;
}

// The flag has to be set before onClose, since closing is what hands the result on. A refused
// answer leaves the card as it is.
void StageKeep::onKeepGoing() {
    if (!OverlayAnswer::mayAnswer(this, false)) return;
    result.confirmed = true;
    onClose();
}

void StageKeep::onClose() {
    // A second tap or back key during the closing must not bind the callback again.
    if (isClosing()) return;
    OverlayAnswer::bindCallbackToScene(this);
    BasePopup::onClose();
}
