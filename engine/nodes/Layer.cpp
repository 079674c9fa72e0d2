/*
 * Makes a node the size of the window and switches its key handling on and off. Enabling the
 * keyboard and entering a scene share one registration step, which creates the listener if needed
 * and adds it to the dispatcher. The listener's lambdas forward to the virtual handlers, so a
 * subclass gets keys by overriding them.
 */
#include "engine/nodes/Layer.h"

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"

namespace loom {

Layer* Layer::create() {
    return createAutoreleased<Layer>();
}

bool Layer::init() {
    if (!Node::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

void Layer::setKeyboardEnabled(bool enabled) {
    if (enabled == keyboardEnabled_) return;
    keyboardEnabled_ = enabled;
    if (enabled) {
        registerKeyboard();
    } else if (keyboardListener_) {
        // The dispatcher is handed a raw pointer, so the reference is dropped only after this
        // call.
        getEventDispatcher()->removeListener(keyboardListener_.get());
        keyboardListener_ = nullptr;
    }
}

void Layer::registerKeyboard() {
    if (!keyboardListener_) {
        keyboardListener_ = KeyboardListener::create();
        keyboardListener_->onKeyPressed = [this](KeyCode code, Event* event) { onKeyPressed(code, event); };
        keyboardListener_->onKeyReleased = [this](KeyCode code, Event* event) { onKeyReleased(code, event); };
    }
    // A listener that is still registered is left alone, so enabling and then entering does not
    // add it twice.
    if (!keyboardListener_->isRegistered())
        getEventDispatcher()->addListenerWithSceneGraphPriority(keyboardListener_.get(), this);
}

void Layer::onEnter() {
    // Listeners do not survive a reset of the director; take the keyboard up again.
    if (keyboardEnabled_) registerKeyboard();
    Node::onEnter();
}

void Layer::onKeyPressed(KeyCode, Event*) {}
void Layer::onKeyReleased(KeyCode, Event*) {}
bool Layer::onTouchBegan(Touch*, Event*) {
    return false;
}
void Layer::onTouchMoved(Touch*, Event*) {}
void Layer::onTouchEnded(Touch*, Event*) {}
void Layer::onTouchCancelled(Touch*, Event*) {}

}  // namespace loom
