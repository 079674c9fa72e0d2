#pragma once

#include <functional>
#include <ostream>
#include <string>

namespace loom {
class Node;
}

// What the headless player tells of its run: every milestone as a line "== ..." on the host's
// output, the tree of a screen when trees are asked for, each flushed at once so that whoever
// reads the output as it comes (the soak) sees it; and the milestone's short name handed to
// whoever listens (the host's screenshots). Used by the player and its hands.
class PlayerMilestones {
public:
    // A short name ("episode-map", "popup-StageStart") and how many frames the screen needs to
    // settle before a picture of it shows what the player sees.
    using Hook = std::function<void(const std::string& name, int settleFrames)>;

    PlayerMilestones(std::ostream& out, bool showTrees) : out_(out), showTrees_(showTrees) {}
    void setHook(Hook hook) { hook_ = std::move(hook); }

    // The line "== <text>", then the hook with the name unless it is empty.
    void say(const std::string& text, const std::string& name = "", int settleFrames = 0);
    // Only the hook: a milestone whose lines are already printed.
    void mark(const std::string& name, int settleFrames = 0);
    // The node's tree to the depth when trees are shown, else its kind on a line of its own.
    void show(const loom::Node* node, int depth);
    // The tree whether or not trees are shown (a stuck player's screen).
    void showAlways(const loom::Node* node, int depth);

private:
    std::ostream& out_;
    bool showTrees_;
    Hook hook_;
};
