/*
 * Carries what listeners are told: the base holds a type tag, a stop flag and the current target,
 * and the subclasses add touches, a key or a named payload. Each subclass passes its own tag to
 * the base, and the dispatcher casts on that tag alone, so tag and class have to agree.
 */
#pragma once

#include <string>
#include <vector>

namespace loom {

class Node;
class Touch;

// Back and escape share one code, as on the phone.
enum class KeyCode { None = 0, Back = 6, Escape = 6, Menu = 15, Enter = 35, Space = 59 };

class Event {
public:
    enum class Type { Touch, Keyboard, Custom };
    explicit Event(Type type) : type_(type) {}
    virtual ~Event() = default;

    Type getType() const { return type_; }
    // No further listener hears this event.
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }
    // The node whose listener is being called.
    Node* getCurrentTarget() const { return currentTarget_; }
    void setCurrentTarget(Node* node) { currentTarget_ = node; }

private:
    Type type_;
    // Nothing in the class clears this, so an event that was stopped stays stopped if it is
    // dispatched again.
    bool stopped_ = false;
    Node* currentTarget_ = nullptr;
};

class TouchEvent : public Event {
public:
    enum class Phase { Began, Moved, Ended, Cancelled };
    TouchEvent(Phase phase, std::vector<Touch*> touches)
        : Event(Type::Touch), phase_(phase), touches_(std::move(touches)) {}
    Phase getPhase() const { return phase_; }
    const std::vector<Touch*>& getTouches() const { return touches_; }

private:
    Phase phase_;
    // The vector is the event's own, but the touches are borrowed and have to outlive it.
    std::vector<Touch*> touches_;
};

class KeyEvent : public Event {
public:
    KeyEvent(KeyCode code, bool pressed) : Event(Type::Keyboard), code_(code), pressed_(pressed) {}
    KeyCode getKeyCode() const { return code_; }
    bool isPressed() const { return pressed_; }

private:
    KeyCode code_;
    bool pressed_;
};

class CustomEvent : public Event {
public:
    CustomEvent(std::string name, void* userData) : Event(Type::Custom), name_(std::move(name)), data_(userData) {}
    const std::string& getEventName() const { return name_; }
    void* getUserData() const { return data_; }

private:
    std::string name_;
    // Passed through untouched and not freed here; a listener has to know from the event's name
    // what it points to.
    void* data_;
};

}  // namespace loom
