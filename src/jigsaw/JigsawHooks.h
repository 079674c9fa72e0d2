#pragma once

#include <functional>

namespace loom {
class Node;
}
class BasePopup;

// Where the screens the jigsaw scene opens plug in: the completion popup and the option bar are
// other screens' code, which registers its factory here (GameScreens::install). Without a
// completion popup a finished jigsaw goes straight back to the map; without an option bar the
// scene goes on without one.
class JigsawHooks {
public:
    // The completion popup of a jigsaw size; startTime in hundredths of a second (TimerUtil::getTimer).
    static std::function<BasePopup*(int stage, int step, int startTime)> completePuzzle;
    // The option button with its bar, for a game state (the jigsaw passes 3).
    static std::function<loom::Node*(int gameState)> optionPanel;

    static void clear() {
        completePuzzle = nullptr;
        optionPanel = nullptr;
    }
};
