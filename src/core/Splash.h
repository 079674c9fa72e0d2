#pragma once

#include "core/BaseLayer.h"
#include "engine/core/Ref.h"

namespace loom {
class CustomEvent;
class CustomListener;
class Scene;
}  // namespace loom

// The first scene: the title art with a spinning loading mark while the platform's game-services
// sign-in runs; its answer ("update_game_center"), a sign-in already made, or a wait of
// kSignInWaitSeconds without an answer moves the game on to the sign-in scene. Built by the game
// manager for SCENE_SPLASH.
class Splash : public BaseLayer {
public:
    static constexpr int kLogoTag = 0;
    static constexpr int kBackgroundTag = 1;
    static constexpr int kLogicTag = 2;
    static constexpr int kAvatarTag = 3;
    static constexpr int kLoadingTag = 4;
    static constexpr int kLoadingFrameSize = 45;
    static constexpr int kLoadingFrameMs = 70;
    // How long the splash waits for the game-services sign-in to answer.
    static constexpr float kSignInWaitSeconds = 8;

    // A new scene holding the layer with tag 10.
    static loom::Scene* createScene();
    static Splash* create();
    bool init() override;
    const char* typeName() const override { return "Splash"; }

    void onEnter() override;
    // The game-services sign-in answered, whatever it said, or never did: on to the sign-in scene,
    // once.
    void onLoginComplete(loom::CustomEvent* event);

private:
    void addPictures();
    void addLoadingMark();
    void listenForGameCenter();

    loom::RefPtr<loom::CustomListener> gameCenterListener;
    bool movedOn = false;
};
