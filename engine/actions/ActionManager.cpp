/*
 * Runs the list of active actions. Adding appends an entry and starts the action; removing stops
 * the action at once but only flags its entry, and compact() later erases flagged entries and
 * drops their references. While update() walks the list, compaction waits for the outermost update
 * to end, so indexes stay valid when a step adds or removes actions. Pausing is kept per node in a
 * separate set, so it holds for all actions of that node, including ones added later.
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/core/Node.h"

namespace loom {

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    for (auto& e : entries_)
        if (!e.removed) e.action->release();
}

bool ActionManager::isPaused(const Node* target) const {
    return paused_.count(target) != 0;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    // An action holds a single target and a single clock, so the same object cannot run twice,
    // even on another node.
    for (const auto& e : entries_)
        if (!e.removed && e.action == action) return;  // already running
    // This is the manager's own reference, given back in compact() or in the destructor.
    action->retain();
    entries_.push_back({action, target, false});
    // Pauses every action of the node, not just this one. Passing false does not resume a node
    // that is already paused.
    if (paused) paused_.insert(target);
    action->startWithTarget(target);
}

void ActionManager::markRemoved(Entry& entry) {
    if (entry.removed) return;
    entry.removed = true;
    needsCompact_ = true;
    // Stopped here, released later: the action may be in the middle of its own step.
    entry.action->stop();
}

void ActionManager::removeAction(Action* action) {
    for (auto& e : entries_)
        if (e.action == action) markRemoved(e);
    if (!updating_) compact();
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    for (auto& e : entries_) {
        if (!e.removed && e.target == target && e.action->getTag() == tag) {
            markRemoved(e);
            break;
        }
    }
    if (!updating_) compact();
}

void ActionManager::removeAllActionsByTag(int tag, const Node* target) {
    for (auto& e : entries_)
        if (!e.removed && e.target == target && e.action->getTag() == tag) markRemoved(e);
    if (!updating_) compact();
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    for (auto& e : entries_)
        if (!e.removed && e.target == target) markRemoved(e);
    // The pause is forgotten too, so an action added later for this address does not begin paused.
    paused_.erase(target);
    if (!updating_) compact();
}

void ActionManager::removeAllActions() {
    for (auto& e : entries_) markRemoved(e);
    paused_.clear();
    if (!updating_) compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    for (const auto& e : entries_)
        if (!e.removed && e.target == target && e.action->getTag() == tag) return e.action;
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    std::size_t n = 0;
    for (const auto& e : entries_)
        if (!e.removed && e.target == target) ++n;
    return n;
}

std::size_t ActionManager::getNumberOfRunningActions() const {
    std::size_t n = 0;
    for (const auto& e : entries_)
        if (!e.removed) ++n;
    return n;
}

void ActionManager::pauseTarget(const Node* target) {
    paused_.insert(target);
}

void ActionManager::resumeTarget(const Node* target) {
    paused_.erase(target);
}

void ActionManager::compact() {
    if (!needsCompact_) return;
    needsCompact_ = false;
    // Released only after the erase: the last release can run a destructor, and one that called
    // back into the manager would find entries_ half rearranged.
    std::vector<Action*> dead;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [&dead](const Entry& e) {
                                      if (e.removed) dead.push_back(e.action);
                                      return e.removed;
                                  }),
                   entries_.end());
    for (Action* a : dead) a->release();
}

void ActionManager::update(float dt) {
    // A counter rather than a flag, so an update nested inside a step leaves compaction to the
    // outer one.
    ++updating_;
    // Actions started during this frame first step in the next one.
    std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = entries_[i];
        if (e.removed || isPaused(e.target)) continue;
        // Keep both alive through the step: a call may remove the node or stop the action.
        RefPtr<Node> target(e.target);
        RefPtr<Action> action(e.action);
        action->step(dt);
        Entry& again = entries_[i];  // the vector may have grown
        if (!again.removed && action->isDone()) markRemoved(again);
    }
    --updating_;
    if (!updating_) compact();
}

}  // namespace loom
