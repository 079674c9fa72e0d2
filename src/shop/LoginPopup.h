#pragma once

#include "core/BasePopup.h"
#include "engine/core/Ref.h"

namespace loom {
class CustomEvent;
class CustomListener;
}  // namespace loom
class SpriteButton;

// The sign-in choice: sign in with the social network (and with Apple where the platform offers
// it). Opened from the sign-in scene and the settings; closes itself once a sign-in succeeds and
// stays open after one that failed or was cancelled.
class LoginPopup : public BasePopup {
public:
    static constexpr int kPanelTag = 1;
    static constexpr int kTitleBarTag = 2;
    static constexpr int kTitleTag = 3;
    static constexpr int kCharacterTag = 4;
    static constexpr int kCloseButtonTag = 5;
    static constexpr int kSocialButtonTag = 6;
    static constexpr int kAppleButtonTag = 7;

    // Null when setting up fails.
    static LoginPopup* create();
    virtual bool initWithParams();
    const char* typeName() const override { return "LoginPopup"; }

    void onEnter() override;
    void onFacebookSignIn();
    void onAppleSignIn();
    // "facebook_loginupdate": closes once the player is signed in.
    void loginUpdate(loom::CustomEvent* event);

private:
    void addFrame();
    void addCloseButton();
    void addSignInButtons();
    SpriteButton* addButton(const char* picture, int tag, int y);

    loom::RefPtr<loom::CustomListener> signInListener;
};
