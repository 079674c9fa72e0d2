/*
 * Writes the player's milestones and screen trees to the host's output and passes milestone names
 * to an optional hook.
 */
#include "desktop/PlayerMilestones.h"

#include "engine/core/Node.h"
#include "engine/core/SceneDump.h"

void PlayerMilestones::say(const std::string& text, const std::string& name, int settleFrames) {
    out_ << "\n== " << text << "\n";
    // Flushed before the hook runs, so a reader has the line before the hook begins its work.
    out_.flush();
    mark(name, settleFrames);
}

void PlayerMilestones::mark(const std::string& name, int settleFrames) {
    if (hook_ && !name.empty()) hook_(name, settleFrames);
}

void PlayerMilestones::show(const loom::Node* node, int depth) {
    if (!node) return;
    if (showTrees_) {
        showAlways(node, depth);
        return;
    }
    out_ << node->typeName() << "\n";
    out_.flush();
}

void PlayerMilestones::showAlways(const loom::Node* node, int depth) {
    if (!node) return;
    out_ << loom::dumpTree(node, depth);
    out_.flush();
}
