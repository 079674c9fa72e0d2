/*
 * Turns a snapshot of the game's state into one action through a chain of early returns; it
 * changes nothing itself and leaves the action to the caller.
 */
#include "core/BackKeyRule.h"

BackKeyAction BackKeyRule::decide(const BackKeyState& state) {
    if (state.requestQueued) return BackKeyAction::Nothing;
    // With popupReady false on the map the answer is Nothing, not GoToLogin.
    if (state.popupOpen)
        return state.popupReady && state.popupBackClosable ? BackKeyAction::CloseTopPopup
                                                           : BackKeyAction::Nothing;
    return sceneAction(state.scene);
}

BackKeyAction BackKeyRule::sceneAction(SceneType scene) {
    switch (scene) {
        case SCENE_LOGIN:
            return BackKeyAction::ShowExitNotice;
        case SCENE_EPISODE:
            return BackKeyAction::GoToLogin;
        case SCENE_STAGE:
            return BackKeyAction::ShowStageQuit;
        case SCENE_PUZZLE:
            return BackKeyAction::ShowPuzzleQuit;
        default:
            return BackKeyAction::Nothing;
    }
}
