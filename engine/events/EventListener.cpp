/*
 * Allocates the concrete listeners without throwing, passes each through finishCreate, and answers
 * whether a one-touch listener currently holds a given touch.
 */
#include "engine/events/EventListener.h"

#include <algorithm>

namespace loom {

TouchOneListener* TouchOneListener::create() { return finishCreate(new (std::nothrow) TouchOneListener(), true); }

// Compares addresses only, so the touch itself is not read.
bool TouchOneListener::hasClaimed(const Touch* touch) const {
    return std::find(claimed_.begin(), claimed_.end(), touch) != claimed_.end();
}

TouchAllListener* TouchAllListener::create() { return finishCreate(new (std::nothrow) TouchAllListener(), true); }

KeyboardListener* KeyboardListener::create() { return finishCreate(new (std::nothrow) KeyboardListener(), true); }

CustomListener* CustomListener::create(const std::string& eventName, std::function<void(CustomEvent*)> handler) {
    auto* listener = new (std::nothrow) CustomListener();
    if (listener) {
        listener->name_ = eventName;
        listener->onEvent = std::move(handler);
    }
    // The flag is false only when the allocation returned null, in which case the name and handler
    // were skipped.
    return finishCreate(listener, listener != nullptr);
}

}  // namespace loom
