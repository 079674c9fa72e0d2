#pragma once

#include <string>

#include "engine/core/Types.h"
#include "stage/TutorialScreen.h"

// The page of the item tutorial: one hole over the item's button in the stage HUD's item bar
// (three above two beside the board in landscape, one row below it in portrait) and the message
// that explains the item. Pure arithmetic on screen points (a hole is (x, top y, w, h)), halves
// truncated. Used by ItemTutorial.
class ItemTutorialScript {
public:
    static constexpr int kHoleSide = 92;

    static bool isItemKind(int kind) { return kind >= 1 && kind <= 5; }
    // The hole over the button of item kind 1..5; an empty rectangle for any other kind.
    static loom::Rect holeFor(int kind, const TutorialScreen& screen);
    // "" for a kind outside 1..5.
    static std::string textKey(int kind);
};
