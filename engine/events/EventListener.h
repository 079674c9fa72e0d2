#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/events/Event.h"

namespace loom {

class Node;

// Base of every listener. A listener bound to a node hears events only while the node is in the
// running scene and not paused; a fixed-priority listener hears them always.
class EventListener : public Ref {
public:
    enum class Kind { TouchOne, TouchAll, Keyboard, Custom };

    Kind getKind() const { return kind_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    bool isRegistered() const { return registered_; }
    Node* getNode() const { return node_; }
    int getFixedPriority() const { return fixedPriority_; }
    bool isPaused() const { return paused_; }

protected:
    explicit EventListener(Kind kind) : kind_(kind) {}

private:
    friend class EventDispatcher;
    Kind kind_;
    bool enabled_ = true;
    bool registered_ = false;
    bool paused_ = false;
    Node* node_ = nullptr;  // not retained: a node removes its listeners when it goes
    int fixedPriority_ = 0;
    unsigned long long arrival_ = 0;
};

// One touch at a time: a listener that answers true to began claims the touch and alone hears its
// moves and its end. A swallowing claimer keeps the touch from listeners behind it. A claimer whose
// touch ends without reaching it (stopped or swallowed in front) hears it cancelled instead.
class TouchOneListener : public EventListener {
public:
    static TouchOneListener* create();

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }
    bool hasClaimed(const Touch* touch) const;

private:
    friend class EventDispatcher;
    TouchOneListener() : EventListener(Kind::TouchOne) {}
    bool swallow_ = false;
    std::vector<Touch*> claimed_;
};

// All touches of an event at once, after the one-at-a-time listeners.
class TouchAllListener : public EventListener {
public:
    static TouchAllListener* create();

    using Handler = std::function<void(const std::vector<Touch*>&, Event*)>;
    Handler onTouchesBegan;
    Handler onTouchesMoved;
    Handler onTouchesEnded;
    Handler onTouchesCancelled;

private:
    TouchAllListener() : EventListener(Kind::TouchAll) {}
};

class KeyboardListener : public EventListener {
public:
    static KeyboardListener* create();

    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;

private:
    KeyboardListener() : EventListener(Kind::Keyboard) {}
};

class CustomListener : public EventListener {
public:
    static CustomListener* create(const std::string& eventName, std::function<void(CustomEvent*)> handler);

    const std::string& getEventName() const { return name_; }
    std::function<void(CustomEvent*)> onEvent;

private:
    CustomListener() : EventListener(Kind::Custom) {}
    std::string name_;
};

}  // namespace loom
