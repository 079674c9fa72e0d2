#pragma once

#include <functional>
#include <vector>

namespace loom {
class Node;
}  // namespace loom

// Where the stage cards reach the two things they start but do not own: loading a stage (the
// game manager's stage loading, for Play) and the game tutorial overlay with its page list (the
// Play page of a new player's first card). Whoever provides them sets them; until then Play
// loads nothing and no tutorial page shows. Read by StageStart.
class StageCardHooks {
public:
    using StageLoader = std::function<void(int stage, int step, bool fresh)>;
    // Builds a tutorial overlay of the page ids (autoreleased), or null.
    using TutorialMaker = std::function<loom::Node*(const std::vector<int>& pages)>;

    static StageLoader m_StageLoader;
    static TutorialMaker m_TutorialMaker;

    static void stageLoading(int stage, int step, bool fresh);
    static loom::Node* createGameTutorial(const std::vector<int>& pages);
};
