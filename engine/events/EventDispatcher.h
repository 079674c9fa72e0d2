#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "engine/events/EventListener.h"

namespace loom {

class Node;
class Touch;

// Delivers touch, key and named custom events. Node-bound listeners are called front-most first
// (higher global z, then children above their parent and later siblings above earlier ones);
// fixed-priority listeners below zero come before them and those above zero after, lower first.
// Listeners and nodes may be added or removed from inside any handler.
class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();

    // The dispatcher retains the listener until it is removed.
    void addListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void addListenerWithFixedPriority(EventListener* listener, int priority);
    // App-wide listener for a named event (fixed priority 1).
    CustomListener* addCustomListener(const std::string& eventName, std::function<void(CustomEvent*)> handler);

    void removeListener(EventListener* listener);
    void removeListenersForTarget(const Node* node, bool recursive);
    void removeCustomListeners(const std::string& eventName);
    void removeAllListeners();

    void pauseListenersForTarget(const Node* node, bool recursive);
    void resumeListenersForTarget(const Node* node, bool recursive);

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

    // How many listeners are registered for a node (tests).
    std::size_t countListenersForTarget(const Node* node) const;
    std::size_t countCustomListeners(const std::string& eventName) const;

private:
    std::vector<RefPtr<EventListener>> ordered(EventListener::Kind kind, const std::string* eventName);
    bool active(const EventListener* listener) const;
    void dispatchTouch(TouchEvent* event);
    void dispatchKey(KeyEvent* event);
    void dispatchCustom(CustomEvent* event);
    void add(EventListener* listener);
    void markRemoved(EventListener* listener);
    void releaseTouch(const Touch* touch);
    void cancelForSkippedClaimers(const std::vector<RefPtr<EventListener>>& ones, Touch* touch);
    void compact();
    void refreshSceneOrder();

    std::vector<RefPtr<EventListener>> listeners_;
    std::unordered_map<const Node*, int> sceneOrder_;
    unsigned long long sceneOrderVersion_ = ~0ull;
    const void* sceneOrderRoot_ = nullptr;
    unsigned long long arrival_ = 0;
    int dispatching_ = 0;
    bool needsCompact_ = false;
    bool enabled_ = true;
};

}  // namespace loom
