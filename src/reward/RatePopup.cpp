/*
 * Builds the rating prompt and records what RatePromptRule later reads: the episode when it opens,
 * and a time when the player picks Rate now or Later. Both choices end in answer(), which stores
 * the time under the key it is given and closes the popup. The cross closes it without storing a
 * time.
 */
#include "reward/RatePopup.h"

#include "core/GameConfig.h"
#include "core/GameManager.h"
#include "core/TimerUtil.h"
#include "core/UserInfo.h"
#include "engine/services/Settings.h"
#include "foundation/AppActivityBridge.h"
#include "foundation/SpriteButton.h"
#include "reward/RatePromptRule.h"
#include "stage/OverlayArt.h"

namespace {
const loom::Rect kButtonInsets(20, 20, 105, 37);
const int kButtonWidth = 216;
const int kButtonHeight = 57;
}  // namespace

RatePopup* RatePopup::create() {
    auto* popup = new (std::nothrow) RatePopup();
    // The && keeps init from being called on null when the allocation fails.
    return loom::finishCreate(popup, popup && popup->init());
}

RatePopup* RatePopup::open() {
    RatePopup* popup = create();
    if (popup) GameManager::getInstance()->showPopup(popup, true);
    return popup;
}

bool RatePopup::init() {
    if (!BasePopup::init(0, false, TWEEN_DROP, 0.4f, false)) return false;
    loom::Settings* settings = loom::Settings::getInstance();
    // Stored on opening rather than on an answer, so a prompt closed by the cross counts too:
    // opened at episode 4, it is not due again before episode 6.
    settings->setInt(RatePromptRule::kOpenEpisodeKey, UserInfo::getInstance()->getCurrentEpisode());
    settings->flush();
    addArt();
    addButtons();
    return true;
}

void RatePopup::addArt() {
    OverlayArt::addPicture(this, "images/common/frame/frame_m3.png", 0, -16);
    OverlayArt::addPicture(this, "images/popup/rate/img_rate.png", -11, 225);
    OverlayArt::addKeyText(this, 300, 55, "popup_title_001", 40, "popup_title_havingfun", 0, 87);
    OverlayArt::addKeyText(this, 340, 100, "popup_txt_007", 28, "popup_msg_giveusrate", 0, 12);
    OverlayArt::addPanel(this, "images/popup/rate/cbg.png", loom::Rect(20, 20, 60, 60), 322, 161, -4, -130);
}

void RatePopup::addButtons() {
    rateButton =
        addChoice("images/common/btn/red_b.png", "common_button_ratenow", -99, &RatePopup::onRateHandler);
    laterButton =
        addChoice("images/common/btn/green_b.png", "common_button_Later", -163, &RatePopup::onLaterHandler);
    loom::Node* cross = OverlayArt::pictureFace("images/common/btn/btn_x.png", 60, 60);
    closeButton = OverlayArt::addButton(this, cross, 213, 239, [this] { onClose(); });
}

SpriteButton* RatePopup::addChoice(const char* face, const char* captionKey, int y,
                                   void (RatePopup::*handler)()) {
    loom::Node* picture = OverlayArt::stretchedFace(face, kButtonInsets, kButtonWidth, kButtonHeight);
    // The member pointer lets both choices share this code; the lambda binds it to this popup.
    SpriteButton* button =
        OverlayArt::addButton(this, picture, 0, y, [this, handler] { (this->*handler)(); });
    if (button) button->setTextBox("popup_txt_003", 28, captionKey, 2, 0, 2);
    return button;
}

void RatePopup::onRateHandler() {
    // A second tap, or one during closing, must not open the page again or store another time.
    if (answered || isClosing()) return;
    openReviewPage();
    answer(RatePromptRule::kRatedKey);
}

void RatePopup::onLaterHandler() {
    if (answered || isClosing()) return;
    answer(RatePromptRule::laterKey(GameConfig::m_Package, GameConfig::m_Version));
}

void RatePopup::answer(const std::string& key) {
    // Set before closing, so a further tap during onClose finds the prompt answered.
    answered = true;
    loom::Settings* settings = loom::Settings::getInstance();
    settings->setInt64(key, TimerUtil::getInstance()->getCurrentTime());
    settings->flush();
    onClose();
}
