#pragma once

#include <functional>
#include <vector>

namespace loom {
class Node;
}

// Where the tutorial code plugs its overlays into the board: it registers a factory for the stage
// tutorial (by pages) and one for the item tutorial (by item kind). The board shows what a factory
// makes through the game manager; with no factory, or a factory that makes nothing, the board goes
// on as if the tutorial had closed at once.
class BoardTutorialHooks {
public:
    using StageTutorialFactory = std::function<loom::Node*(const std::vector<int>& pages)>;
    using ItemTutorialFactory = std::function<loom::Node*(int itemKind)>;

    static StageTutorialFactory stageTutorial;
    static ItemTutorialFactory itemTutorial;

    static void clear() {
        stageTutorial = nullptr;
        itemTutorial = nullptr;
    }
};
