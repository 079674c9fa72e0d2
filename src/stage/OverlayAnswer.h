#pragma once

namespace loom {
class Node;
}  // namespace loom
class BasePopup;

// Keeps the answers of the in-stage overlay dialogs sound. A dialog answers once: a second tap,
// a tap on another of its buttons or the back key while it closes raise nothing more. A dialog
// left on a scene the game manager has moved away from answers nothing and calls back nobody,
// since the scene that would hear it is on its way out. Used by StagePause, StageQuit and
// StageKeep.
class OverlayAnswer {
public:
    // The node sits on the scene the game manager shows (the running scene while it shows none).
    static bool onShownScene(const loom::Node* node);
    // The dialog has not answered, has not started closing and is on the shown scene.
    static bool mayAnswer(const BasePopup* popup, bool answered);
    // Raises the event (no data) for the dialog and closes it, unless it may not answer. A
    // listener that takes the dialog off the screen ends it there: no closing follows.
    static void raise(BasePopup* popup, bool& answered, const char* event);
    // From now on the dialog's close callback runs only while the dialog is on the shown scene.
    static void bindCallbackToScene(BasePopup* popup);
};
