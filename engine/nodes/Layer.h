#pragma once

#include "engine/core/Node.h"
#include "engine/events/Event.h"
#include "engine/events/EventListener.h"

namespace loom {

class Touch;

// A full-screen node, placed by its bottom-left corner: the base of each scene's main layer and
// of every popup. It can take key events (the back key) into its own overridable handlers, and
// offers touch handlers for subclasses to bind their own touch listeners to.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
    const char* typeName() const override { return "Layer"; }

    // Key presses and releases reach onKeyPressed / onKeyReleased while the layer is running.
    void setKeyboardEnabled(bool enabled);
    bool isKeyboardEnabled() const { return keyboardEnabled_; }
    virtual void onKeyPressed(KeyCode code, Event* event);
    virtual void onKeyReleased(KeyCode code, Event* event);

    // Nothing calls these by itself; a subclass registers a touch listener that does.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    void onEnter() override;

private:
    void registerKeyboard();
    RefPtr<KeyboardListener> keyboardListener_;
    bool keyboardEnabled_ = false;
};

}  // namespace loom
