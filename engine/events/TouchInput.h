#pragma once

#include <map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/events/Event.h"

namespace loom {

class Touch;

// Turns finger positions (design points) into touch events. Immediate calls dispatch at once;
// queued ones wait for the next frame, as input from a window does.
class TouchInput {
public:
    TouchInput();
    ~TouchInput();

    void began(int id, const Vec2& location);
    void moved(int id, const Vec2& location);
    void ended(int id, const Vec2& location);
    void cancelled(int id, const Vec2& location);
    // Down and up at one place.
    void tap(const Vec2& location, int id = 0);

    void queue(TouchEvent::Phase phase, int id, const Vec2& location);
    // Dispatches what was queued (the director calls this at the start of every frame).
    void flush();

    void keyReleased(KeyCode code);
    void keyPressed(KeyCode code);

    std::size_t activeTouches() const { return touches_.size(); }

private:
    void dispatch(TouchEvent::Phase phase, int id, const Vec2& location);

    struct Pending {
        TouchEvent::Phase phase;
        int id;
        Vec2 location;
    };
    std::map<int, RefPtr<Touch>> touches_;
    std::vector<Pending> pending_;
};

}  // namespace loom
