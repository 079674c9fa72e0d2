/*
 * Builds the settings dialog and keeps its controls in step with state held elsewhere:
 * SoundManager for the two switches and LoginUtil for the sign-in button. Those controls are found
 * again by tag under the content node, so the tags set while building must match the ones looked
 * up later. Sign-in changes arrive through the "facebook_loginupdate" event or by a direct call
 * after signing out. The signedIn flag remembers the last state handled, and a reconnect depends
 * on it changing from false to true.
 */
#include "shop/SettingPopup.h"

#include <new>

#include "core/BuildSettings.h"
#include "core/FacebookUtil.h"
#include "core/GameManager.h"
#include "core/LoginType.h"
#include "core/LoginUtil.h"
#include "core/UserInfo.h"
#include "engine/events/EventDispatcher.h"
#include "foundation/AppActivityBridge.h"
#include "foundation/ImageManager.h"
#include "foundation/LanguageManager.h"
#include "foundation/SoundManager.h"
#include "foundation/SpriteAnimation.h"
#include "foundation/SpriteButton.h"
#include "foundation/SpriteToggleButton.h"
#include "foundation/StringUtil.h"
#include "foundation/TextBox.h"
#include "shop/LanguageChoice.h"
#include "shop/LanguagePopup.h"
#include "shop/LoginPopup.h"
#include "stage/OverlayArt.h"

namespace {
const float kDimOpacity = 0.4f;
const char* const kCaptionStyle = "popup_txt_003";
const int kCaptionSize = 24;
const loom::Rect kSmallButtonInsets(20, 20, 60, 36);
const loom::Rect kWideButtonInsets(20, 20, 105, 37);
const char* const kSignInPicture = "images/common/btn/blue_c.png";
const char* const kSignOutPicture = "images/common/btn/gray_c.png";
const int kSignInWidth = 186;
const int kSignedWidth = 176;
const int kButtonHeight = 56;
const int kWideButtonHeight = 57;
const int kSwitchDelayMs = 70;
}  // namespace

SettingPopup* SettingPopup::create() {
    auto* popup = new (std::nothrow) SettingPopup();
    return loom::finishCreate(popup, popup && popup->initWithParams());
}

SettingPopup::~SettingPopup() {
    // The button callbacks capture a bare this and must not run after the popup is destroyed.
    OverlayArt::silenceButtons(getContent());
}

bool SettingPopup::initWithParams() {
    if (!BasePopup::init(0, false, TWEEN_DROP, kDimOpacity, false)) return false;
    // The frame goes in first as the backdrop for the controls that follow. Each of these steps
    // copes with a control that cannot be made, so only a failed base setup makes this method
    // return false.
    addFrame();
    addSwitches();
    addButtons();
    addPlayerId();
    listenForSignIn();
    return true;
}

void SettingPopup::onEnter() {
    BasePopup::onEnter();
    // Repeats the call made in initWithParams, in case the listener is no longer registered when
    // the popup enters a scene.
    listenForSignIn();
    // The sound settings may have changed since the switches were built, or since the popup was
    // last on screen.
    syncSwitches();
}

void SettingPopup::listenForSignIn() {
    // The listener object is created once and reused. Together with the registration test below,
    // this lets initWithParams and onEnter both call this method without a report being handled
    // twice.
    if (!signInListener)
        signInListener = loom::CustomListener::create(
            "facebook_loginupdate", [this](loom::CustomEvent* event) { onLoginUpdate(event); });
    if (!signInListener->isRegistered())
        getEventDispatcher()->addListenerWithSceneGraphPriority(signInListener.get(), this);
}

// ------------------------------------------------------------------------------------ building

void SettingPopup::addFrame() {
    OverlayArt::addPicture(this, "images/common/frame/frame_m2.png", 0, 0, 503, 535);
    OverlayArt::addKeyText(this, 360, 50, "popup_title_001", 36, "popup_title_setting", -4, 185);
    OverlayArt::addPicture(this, "images/popup/setting/cbg.png", -4, -73);
}

void SettingPopup::addSwitches() {
    SoundManager* sound = SoundManager::getInstance();
    struct Switch {
        const char* sheet;
        int frameWidth;
        int x;
        int tag;
        bool on;
    };
    // The stored settings are read here for the first picture; afterwards syncSwitches keeps the
    // switches up to date.
    const Switch switches[] = {
        {"images/popup/setting/btn_bgm.png", 95, -54, kMusicSwitchTag, sound->bgmEnabled},
        {"images/popup/setting/btn_effect.png", 94, 54, kSoundSwitchTag, sound->soundEnabled},
    };
    for (const Switch& one : switches) {
        SpriteAnimation* frames =
            SpriteAnimation::create(one.sheet, one.frameWidth, 96, kSwitchDelayMs, -1, false, false);
        // Frame 1 shows "off".
        SpriteToggleButton* button = SpriteToggleButton::create(frames, !one.on);
        // Skips just this switch. syncSwitches copes with the gap, since a dynamic_cast of a null
        // child gives null.
        if (!button) continue;
        button->setTag(one.tag);
        if (one.tag == kMusicSwitchTag)
            button->onClick = [this](loom::Ref*) { onToggleBGMHandler(); };
        else
            button->onClick = [this](loom::Ref*) { onToggleSoundHandler(); };
        addContent(button, one.x, 100, 0);
    }
}

// Makes a stretched button with a caption and a tag but no action; the caller attaches onClick to
// the result, which is null when the button could not be made. The left argument is the caption's
// left margin: 2 for the sign-in button, which has no icon, and 40 for the buttons with one,
// leaving room for it.
SpriteButton* SettingPopup::addCaptionButton(const char* picture, const loom::Rect& insets, int width,
                                             int height, int x, int y, const std::string& key, int left,
                                             int tag) {
    SpriteButton* button =
        OverlayArt::addButton(this, OverlayArt::stretchedFace(picture, insets, width, height), x, y, nullptr);
    if (!button) return nullptr;
    button->setTextBox(kCaptionStyle, kCaptionSize, key, left, 0, 2);
    button->setTag(tag);
    return button;
}

void SettingPopup::addButtons() {
    // Set before the button is built, so its picture, width and caption agree with the flag. It is
    // also the starting point for onLoginUpdate: a player already signed in when the dialog opens
    // does not cause a reconnect on the next report.
    signedIn = LoginUtil::getInstance()->getLoginType() >= LOGIN_SOCIAL;
    if (SpriteButton* login =
            addCaptionButton(signedIn ? kSignOutPicture : kSignInPicture, kSmallButtonInsets,
                             signedIn ? kSignedWidth : kSignInWidth, kButtonHeight, -96, -38,
                             signedIn ? "common_button_logout" : "common_button_login", 2, kLoginButtonTag))
        login->onClick = [this](loom::Ref*) { onLoginHandler(); };

    if (SpriteButton* fanpage =
            addCaptionButton("images/common/btn/mint_c.png", kSmallButtonInsets, kSignedWidth, kButtonHeight,
                             -96, -108, "common_button_fanpage", 40, kFanpageButtonTag)) {
        fanpage->addIcon(ImageManager::getSprite("images/popup/setting/icon_facebook2.png"), 35, 2);
        fanpage->onClick = [this](loom::Ref*) { onFanpageHandler(); };
    }

    // Read once while building, so the caption names the language in use at that moment.
    const std::string languageKey =
        LanguageChoice::nameKeyForCode(LanguageManager::getInstace()->languageCode);
    if (SpriteButton* language =
            addCaptionButton("images/common/btn/green_b.png", kWideButtonInsets, kSignedWidth,
                             kWideButtonHeight, 88, -38, languageKey, 40, kLanguageButtonTag)) {
        language->addIcon(ImageManager::getSprite("images/popup/setting/icon_lang.png"), 35, 0);
        language->onClick = [this](loom::Ref*) { onChangeLanguage(); };
    }

    if (SpriteButton* rate =
            addCaptionButton("images/common/btn/green_b.png", kWideButtonInsets, kSignedWidth,
                             kWideButtonHeight, 88, -108, "common_button_rateus", 40, kRateButtonTag)) {
        rate->addIcon(ImageManager::getSprite("images/popup/setting/icon_rate.png"), 35, 0);
        rate->onClick = [this](loom::Ref*) { onRateHandler(); };
    }

    if (SpriteButton* close =
            OverlayArt::addButton(this, OverlayArt::pictureFace("images/common/btn/btn_x.png", 60, 60), 236,
                                  254, [this] { onClose(); }))
        close->setTag(kCloseButtonTag);
}

// The player's own id, shown to them here; it is never written to the log.
void SettingPopup::addPlayerId() {
    TextBox* line = TextBox::create(440, 50, "popup_txt_005", 20, TEXT_CENTER);
    // A missing line is not an error; the dialog works without it.
    if (!line) return;
    line->setText(playerIdText());
    line->setTag(kPlayerIdTag);
    addContent(line, -4, -198, 0);
}

std::string SettingPopup::playerIdText() {
    const UserInfo* user = UserInfo::getInstance();
    std::string id = user->userIdx;
    // Each fallback is tried only while the id is still empty: with no userIdx and a playerId of
    // "42", the text shows 42 and the device's identifier is not asked for.
    if (id.empty()) id = user->playerId;
    if (id.empty()) id = getUniqueIdentifier();
    return StringUtil::fillPlaceholder(LanguageManager::getInstace()->getText("common_txt_userid"), id);
}

// ------------------------------------------------------------------------------------- switches

void SettingPopup::syncSwitches() {
    SoundManager* sound = SoundManager::getInstance();
    // The toggle state means "off", the opposite of the stored flag: bgmEnabled true sets the
    // state to false. The same inversion is used when the switches are built, and the two have to
    // agree.
    if (auto* music = dynamic_cast<SpriteToggleButton*>(getContent()->getChildByTag(kMusicSwitchTag)))
        music->setToggleState(!sound->bgmEnabled);
    if (auto* effects = dynamic_cast<SpriteToggleButton*>(getContent()->getChildByTag(kSoundSwitchTag)))
        effects->setToggleState(!sound->soundEnabled);
}

// The switch flipped itself; the stored choice is what counts, so the switch follows it.
void SettingPopup::onToggleBGMHandler() {
    // The setting has to change before syncSwitches reads it; in the other order the switch would
    // be put back to the old choice.
    SoundManager::getInstance()->flipBgm();
    syncSwitches();
}

void SettingPopup::onToggleSoundHandler() {
    // Both switches are synced after either tap, which leaves the untouched one as it was.
    SoundManager::getInstance()->flipSound();
    syncSwitches();
}

// ------------------------------------------------------------------------------------- buttons

void SettingPopup::onLoginHandler() {
    LoginUtil* login = LoginUtil::getInstance();
    // Decides from the current login type and not from signedIn, which only records what was last
    // reported to this dialog. Signed out, the tap offers the ways to sign in; otherwise it signs
    // out.
    if (login->getLoginType() <= LOGIN_NONE) {
        if (LoginPopup* choice = LoginPopup::create()) GameManager::getInstance()->showPopup(choice, false);
        return;
    }
    // If signing out already sent the event, the direct call below runs the signed-out branch a
    // second time. That branch only repaints the button and marks the player as a guest, so the
    // repetition changes nothing.
    login->logout();
    // An activity that signs out without a word would leave the button offering to sign out.
    if (login->getLoginType() <= LOGIN_NONE) onLoginUpdate(nullptr);
}

void SettingPopup::onFanpageHandler() {
    const std::string& page = BuildSettings::getInstance()->fanPage;
    // With no page configured the tap does nothing.
    if (!page.empty()) openURL(page);
}

void SettingPopup::onChangeLanguage() {
    if (LanguagePopup* choice = LanguagePopup::create()) GameManager::getInstance()->showPopup(choice, false);
}

void SettingPopup::onRateHandler() {
    openReviewPage();
}

void SettingPopup::onInviteHandler() {
    FacebookUtil::getInstance()->fbInviteRequest();
}

// ------------------------------------------------------------------------------------ sign-in

void SettingPopup::showSignedOut(SpriteButton* button) {
    // Only the face and the caption are replaced. The button keeps its tag and its onClick, so the
    // same handler serves both states and later lookups still find it.
    button->changeTextrue(
        OverlayArt::stretchedFace(kSignInPicture, kSmallButtonInsets, kSignedWidth, kButtonHeight));
    button->setEnabled(true);
    button->setTextCode("common_button_login");
}

void SettingPopup::showSignedIn(SpriteButton* button) {
    button->changeTextrue(
        OverlayArt::stretchedFace(kSignOutPicture, kSmallButtonInsets, kSignedWidth, kButtonHeight));
    // Enabled in this state too, because the same button is needed for signing out.
    button->setEnabled(true);
    button->setTextCode("common_button_logout");
}

// The event is not read, and onLoginHandler passes null for it, so it must not be dereferenced
// here. The state comes from LoginUtil instead.
void SettingPopup::onLoginUpdate(loom::CustomEvent*) {
    auto* button = dynamic_cast<SpriteButton*>(getContent()->getChildByTag(kLoginButtonTag));
    const int loginType = LoginUtil::getInstance()->getLoginType();
    UserInfo* user = UserInfo::getInstance();
    // Saved before the flag is overwritten, as the test at the end compares old with new. Going
    // from false to true reconnects, a repeated true does not, and a sign-out followed by another
    // sign-in reconnects again.
    const bool wasSignedIn = signedIn;
    signedIn = loginType >= LOGIN_SOCIAL;
    if (!signedIn) {
        // The button may be missing; the player's guest flag is updated either way.
        if (button) showSignedOut(button);
        user->isGuest = true;
        return;
    }
    if (button) showSignedIn(button);
    // A login type above LOGIN_SOCIAL counts as signed in for the button, yet still marks the
    // player as a guest.
    user->isGuest = loginType != LOGIN_SOCIAL;
    // Only a new sign-in reconnects. A refused sign-in signs out and reports at once, while the
    // activity may still say signed in: reconnecting on that report would go round for ever.
    if (!wasSignedIn) GameManager::getInstance()->connect();
}
