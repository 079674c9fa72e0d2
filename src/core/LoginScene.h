#pragma once

#include "core/BaseLayer.h"
#include "engine/core/Ref.h"

namespace loom {
class CustomEvent;
class CustomListener;
class Scene;
}  // namespace loom
class SpriteButton;

// The sign-in scene: the title art with two buttons, one to sign in with (or out of) the social
// network and Play, which signs in to the game server and loads the player. Built by the game
// manager for SCENE_LOGIN; the back key here offers to quit the game.
class LoginScene : public BaseLayer {
public:
    static constexpr int kLoginButtonTag = 0;
    static constexpr int kPlayButtonTag = 1;
    static constexpr int kLogoTag = 2;
    static constexpr int kBackgroundTag = 3;
    static constexpr int kLogicTag = 4;
    static constexpr int kAvatarTag = 5;
    static constexpr const char* kLoginCountKey = "login_count";

    // A new scene holding the layer with tag 10.
    static loom::Scene* createScene();
    static LoginScene* create();
    bool init() override;
    const char* typeName() const override { return "LoginScene"; }

    // The buttons come once the scene is on screen.
    void onEnterTransitionFinished() override;
    void onResize() override;

    // "facebook_loginupdate": the sign-in button shows the social sign-in state as it is now.
    void loginUpdate(loom::CustomEvent* event);
    void playButtonCallback(loom::Ref* sender);
    void loginButtonCallback(loom::Ref* sender);

    SpriteButton* getLoginButton() const { return loginButton.get(); }
    SpriteButton* getPlayButton() const { return playButton.get(); }

private:
    void addPictures();
    void addButtons();
    void listenForSignIn();
    void showLoginState();

    loom::RefPtr<SpriteButton> loginButton;
    loom::RefPtr<SpriteButton> playButton;
    loom::RefPtr<loom::CustomListener> signInListener;
};
