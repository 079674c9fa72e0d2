/*
 * Checks the back key decision as a pure function from a state to an action, with no engine or
 * scene running. Two helpers build the states, and one table pairs them with the expected action.
 * The rows show the precedence: a queued request blocks the key, then an open popup decides, and
 * the scene counts only when neither applies.
 */
#include <gtest/gtest.h>

#include "core/BackKeyRule.h"

namespace {

struct BackCase {
    const char* name;
    BackKeyState state;
    BackKeyAction expected;
};

// Sets only the queue flag and the scene, leaving the popup fields at the defaults of
// BackKeyState.
BackKeyState noPopup(SceneType scene, bool queued = false) {
    BackKeyState state;
    state.requestQueued = queued;
    state.scene = scene;
    return state;
}

BackKeyState withPopup(SceneType scene, bool ready, bool closable, bool queued = false) {
    BackKeyState state = noPopup(scene, queued);
    state.popupOpen = true;
    state.popupReady = ready;
    state.popupBackClosable = closable;
    return state;
}

TEST(BackKeyRule, DecidesByQueueThenPopupThenScene) {
    // Several rows differ in one input to pin down the order. On SCENE_STAGE the key asks to quit,
    // with a ready, closable popup it closes that popup, and with a request queued as well it does
    // nothing. A popup that is not ready or not closable still takes the key, so the scene's own
    // action must not run.
    const BackCase cases[] = {
        {"sign-in asks to quit the game", noPopup(SCENE_LOGIN), BackKeyAction::ShowExitNotice},
        {"map returns to sign-in", noPopup(SCENE_EPISODE), BackKeyAction::GoToLogin},
        {"stage asks to quit the stage", noPopup(SCENE_STAGE), BackKeyAction::ShowStageQuit},
        {"jigsaw asks to quit the jigsaw", noPopup(SCENE_PUZZLE), BackKeyAction::ShowPuzzleQuit},
        {"splash does nothing", noPopup(SCENE_SPLASH), BackKeyAction::Nothing},
        {"no scene yet does nothing", noPopup(SCENE_NONE), BackKeyAction::Nothing},
        {"unknown scene does nothing", noPopup(static_cast<SceneType>(7)), BackKeyAction::Nothing},
        {"open popup closes", withPopup(SCENE_EPISODE, true, true), BackKeyAction::CloseTopPopup},
        {"popup still opening keeps the key", withPopup(SCENE_EPISODE, false, true), BackKeyAction::Nothing},
        {"popup the key may not close", withPopup(SCENE_STAGE, true, false), BackKeyAction::Nothing},
        {"popup on splash closes too", withPopup(SCENE_SPLASH, true, true), BackKeyAction::CloseTopPopup},
        {"queued request on the map", noPopup(SCENE_EPISODE, true), BackKeyAction::Nothing},
        {"queued request on sign-in", noPopup(SCENE_LOGIN, true), BackKeyAction::Nothing},
        {"queued request over an open popup", withPopup(SCENE_STAGE, true, true, true),
         BackKeyAction::Nothing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BackKeyRule::decide(c.state), c.expected);
    }
}

}  // namespace
