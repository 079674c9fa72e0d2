#pragma once

#include <string>

#include "core/BasePopup.h"
#include "engine/core/Ref.h"

namespace loom {
class CustomEvent;
class CustomListener;
}  // namespace loom
class SpriteButton;

// The settings dialog of the episode map: music and effects switches, sign-in and sign-out, the
// operator's fan page, the language choice, the store's review page and the player's id. It
// follows sign-in changes while open. The map's option button opens it.
class SettingPopup : public BasePopup {
public:
    // The sign-in button is the content's child with this tag.
    static constexpr int kLoginButtonTag = 1;
    static constexpr int kMusicSwitchTag = 2;
    static constexpr int kSoundSwitchTag = 3;
    static constexpr int kFanpageButtonTag = 4;
    static constexpr int kLanguageButtonTag = 5;
    static constexpr int kRateButtonTag = 6;
    static constexpr int kPlayerIdTag = 7;
    static constexpr int kCloseButtonTag = 8;

    // Null when setting up fails.
    static SettingPopup* create();
    ~SettingPopup() override;
    const char* typeName() const override { return "SettingPopup"; }

    virtual bool initWithParams();
    void onEnter() override;

    void onToggleBGMHandler();
    void onToggleSoundHandler();
    void onLoginHandler();
    void onFanpageHandler();
    void onChangeLanguage();
    void onRateHandler();
    // Bound to no button.
    void onInviteHandler();
    // "facebook_loginupdate": the button follows the sign-in state; a sign-in after being signed
    // out reconnects, once.
    void onLoginUpdate(loom::CustomEvent* event);

    // The id the player is shown: the server's, else the game services', else the device's.
    static std::string playerIdText();

private:
    void addFrame();
    void addSwitches();
    void addButtons();
    void addPlayerId();
    SpriteButton* addCaptionButton(const char* picture, const loom::Rect& insets, int width, int height,
                                   int x, int y, const std::string& key, int left, int tag);
    void showSignedOut(SpriteButton* button);
    void showSignedIn(SpriteButton* button);
    void syncSwitches();
    void listenForSignIn();

    loom::RefPtr<loom::CustomListener> signInListener;
    // The sign-in state the button shows, so a report that changes nothing does not reconnect.
    bool signedIn = false;
};
