#pragma once

#include <cstddef>
#include <unordered_set>
#include <vector>

namespace loom {

class Action;
class Node;

// Keeps the running actions of every node and steps them once a frame, in the order they started.
class ActionManager {
public:
    ActionManager();
    ~ActionManager();

    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, const Node* target);
    void removeAllActionsByTag(int tag, const Node* target);
    void removeAllActionsFromTarget(const Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    std::size_t getNumberOfRunningActions() const;

    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);

    void update(float dt);

private:
    struct Entry {
        Action* action;  // retained
        Node* target;
        bool removed;
    };
    bool isPaused(const Node* target) const;
    void markRemoved(Entry& entry);
    void compact();

    std::vector<Entry> entries_;
    // Every node off the running scene is paused, so this is large: a set keeps lookups flat.
    std::unordered_set<const Node*> paused_;
    int updating_ = 0;
    bool needsCompact_ = false;
};

}  // namespace loom
