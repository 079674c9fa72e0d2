#pragma once

#include <deque>
#include <vector>

#include "engine/core/Types.h"
#include "engine/events/Event.h"

namespace loom {
class Node;
}

// The headless player's finger: a tap or a drag is planned as touches spread over the frames to
// come (down, one move a frame along the path, up), handed to the engine's touch input one frame
// at a time as a window would deliver them. The back key is the other thing the player presses.
// Used by the headless player's hands.
class PlayerFinger {
public:
    // Down and up on the node's centre (its position in its parent), in the next frame.
    void tap(loom::Node* node);
    void tapAt(const loom::Vec2& point);
    // Down on the first point, a move to each point (the first included) `framesPerMove` frames
    // after another, up on the last.
    void stroke(const std::vector<loom::Vec2>& points, int framesPerMove = 1);
    // Nothing for this many frames, then the next gesture.
    void rest(int frames);
    // Down at `from`, `steps` moves in a straight line to `to`, up there.
    void drag(const loom::Vec2& from, const loom::Vec2& to, int steps);
    void pressBack();

    // A gesture is still being delivered.
    bool busy() const { return !planned.empty(); }
    // Call before every frame: hands the touches of this frame to the engine.
    void deliver();

    // Where a node's centre is on the screen.
    static loom::Vec2 centreOf(const loom::Node* node);

private:
    struct Touch {
        loom::TouchEvent::Phase phase;
        loom::Vec2 point;
        // The touch waits for the next frame before it goes, and then for this many more.
        bool startsFrame;
        int framesBefore;
        // Only a pause: nothing is touched.
        bool pause;
    };
    void plan(loom::TouchEvent::Phase phase, const loom::Vec2& point, bool startsFrame, int framesBefore = 0);

    std::deque<Touch> planned;
};
