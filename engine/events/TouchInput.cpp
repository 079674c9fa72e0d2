/*
 * Keeps one retained Touch per finger id and sends touch phases through the private dispatch(),
 * which wraps that touch in an event for the director's dispatcher. Queued input waits in pending_
 * until flush() replays it in arrival order by the same path. Key events use neither the map nor
 * the queue.
 */
#include "engine/events/TouchInput.h"

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"

namespace loom {

Touch* Touch::create(int id, const Vec2& location) {
    auto* touch = new (std::nothrow) Touch();
    if (touch) {
        touch->id_ = id;
        touch->location_ = touch->previous_ = touch->start_ = location;
    }
    return finishCreate(touch, touch != nullptr);
}

TouchInput::TouchInput() = default;
TouchInput::~TouchInput() = default;

void TouchInput::dispatch(TouchEvent::Phase phase, int id, const Vec2& location) {
    using Phase = TouchEvent::Phase;
    // Holds the touch while handlers run, even once its map entry has been erased.
    RefPtr<Touch> touch;
    auto it = touches_.find(id);
    if (phase == Phase::Began) {
        // A finger that never lifted is cancelled before it comes down again.
        if (it != touches_.end()) dispatch(Phase::Cancelled, id, it->second->getLocation());
        touch = Touch::create(id, location);
        // Looked up afresh, because the cancelling call above erases the entry and leaves `it`
        // invalid.
        touches_[id] = touch;
    } else {
        if (it == touches_.end()) return;  // no such finger down
        touch = it->second;
        touch->moveTo(location);
        // Erased before the event goes out, so activeTouches() no longer counts the finger when
        // its end is heard, and a handler can begin the same id again.
        if (phase != Phase::Moved) touches_.erase(id);
    }
    TouchEvent event(phase, {touch.get()});
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
}

void TouchInput::began(int id, const Vec2& location) { dispatch(TouchEvent::Phase::Began, id, location); }
void TouchInput::moved(int id, const Vec2& location) { dispatch(TouchEvent::Phase::Moved, id, location); }
void TouchInput::ended(int id, const Vec2& location) { dispatch(TouchEvent::Phase::Ended, id, location); }
void TouchInput::cancelled(int id, const Vec2& location) { dispatch(TouchEvent::Phase::Cancelled, id, location); }

void TouchInput::tap(const Vec2& location, int id) {
    began(id, location);
    ended(id, location);
}

void TouchInput::queue(TouchEvent::Phase phase, int id, const Vec2& location) {
    pending_.push_back({phase, id, location});
}

void TouchInput::flush() {
    if (pending_.empty()) return;
    std::vector<Pending> batch;
    // Emptying pending_ first means that input queued by a handler waits for the next flush
    // instead of growing the vector being looped over.
    batch.swap(pending_);
    for (const Pending& p : batch) dispatch(p.phase, p.id, p.location);
}

void TouchInput::keyReleased(KeyCode code) {
    KeyEvent event(code, false);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
}

void TouchInput::keyPressed(KeyCode code) {
    KeyEvent event(code, true);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
}

}  // namespace loom
