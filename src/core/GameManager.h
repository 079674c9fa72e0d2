#pragma once

#include "core/PlayerStateLoader.h"
#include "core/SceneType.h"
#include "engine/core/Ref.h"

namespace loom {
class Node;
class Scene;
}  // namespace loom
class StageInfo;

// The game's flow controller: which scene runs, the popups and overlays stacked above it, the
// back key, and the current stage's data. Every subsystem reaches it through `getInstance`.
class GameManager : public PlayerStateLoader {
public:
    static GameManager* getInstance();

    // The current stage's data; built by the stage loading flow, read directly by the stage code.
    static loom::RefPtr<StageInfo> stageInfo;

    SceneType getCurrentSceneType() const override { return currentSceneType; }
    loom::Scene* getCurrentScene() const;

    // Tutorial overlay: tag and drawing order 5000 on the running scene.
    void showTutorial(loom::Node* element);
    void removeTutorial();

    void onLoadUserInfo(int mode) override;

    SceneType currentSceneType = SCENE_NONE;
    bool tutorialShown = false;

private:
    GameManager();
};
