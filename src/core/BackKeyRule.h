#pragma once

#include "core/SceneType.h"

// What the back key does.
enum class BackKeyAction {
    Nothing,
    CloseTopPopup,
    ShowExitNotice,
    GoToLogin,
    ShowStageQuit,
    ShowPuzzleQuit,
};

// What the back key looks at, gathered by the game manager.
struct BackKeyState {
    bool requestQueued = false;
    // An open recorded popup exists; the flags below describe the newest one.
    bool popupOpen = false;
    bool popupReady = false;
    bool popupBackClosable = false;
    SceneType scene = SCENE_NONE;
};

// The back key's decision, apart from any node so that it can be checked case by case. While a
// server request waits nothing happens; an open popup takes the key (and closes once it has
// finished opening); only with no popup open does the scene's own action run.
class BackKeyRule {
public:
    static BackKeyAction decide(const BackKeyState& state);

private:
    static BackKeyAction sceneAction(SceneType scene);
};
