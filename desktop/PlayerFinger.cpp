/*
 * Turns gestures into a queue of touches and feeds them to the engine frame by frame. The planning
 * methods only append, so gestures called one after another play in that order; deliver must run
 * once before each frame to take the next group off the front. The back key bypasses the queue and
 * reaches the input at once.
 */
#include "desktop/PlayerFinger.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/events/TouchInput.h"

namespace {
using Phase = loom::TouchEvent::Phase;
}  // namespace

loom::Vec2 PlayerFinger::centreOf(const loom::Node* node) {
    const loom::Node* parent = node ? node->getParent() : nullptr;
    return parent ? parent->convertToWorldSpace(node->getPosition()) : loom::Vec2();
}

void PlayerFinger::tap(loom::Node* node) {
    if (node) tapAt(centreOf(node));
}

void PlayerFinger::tapAt(const loom::Vec2& point) {
    plan(Phase::Began, point, true);
    // Not marked as starting a frame, so the lift goes out together with the press.
    plan(Phase::Ended, point, false);
}

void PlayerFinger::stroke(const std::vector<loom::Vec2>& points, int framesPerMove) {
    if (points.empty()) return;
    // The frame that delivers the touch counts as one: framesPerMove 3 gives a wait of 2, so the
    // touch goes on the third call. Values below 1 are treated as 1.
    const int wait = std::max(framesPerMove, 1) - 1;
    plan(Phase::Began, points.front(), true);
    plan(Phase::Moved, points.front(), false);
    for (size_t i = 1; i < points.size(); ++i) plan(Phase::Moved, points[i], true, wait);
    plan(Phase::Ended, points.back(), true, wait);
}

void PlayerFinger::rest(int frames) {
    // The last frame of the rest is the one that takes the pause off the queue, hence one less to
    // wait.
    if (frames > 0) planned.push_back({Phase::Moved, loom::Vec2(), true, frames - 1, true});
}

void PlayerFinger::drag(const loom::Vec2& from, const loom::Vec2& to, int steps) {
    std::vector<loom::Vec2> points{from};
    for (int i = 1; i <= steps; ++i) {
        // With 4 steps the shares are 0.25, 0.5, 0.75 and 1, so the last point is the target
        // itself.
        const float share = static_cast<float>(i) / steps;
        points.push_back(from + (to - from) * share);
    }
    stroke(points);
}

void PlayerFinger::pressBack() {
    loom::TouchInput* input = loom::Director::getInstance()->getTouchInput();
    input->keyPressed(loom::KeyCode::Back);
    input->keyReleased(loom::KeyCode::Back);
}

void PlayerFinger::plan(Phase phase, const loom::Vec2& point, bool startsFrame, int framesBefore) {
    planned.push_back({phase, point, startsFrame, framesBefore, false});
}

void PlayerFinger::deliver() {
    if (planned.empty()) return;
    if (planned.front().framesBefore > 0) {
        --planned.front().framesBefore;
        return;
    }
    loom::TouchInput* input = loom::Director::getInstance()->getTouchInput();
    bool first = true;
    // The first touch always goes; those after it follow in the same frame until one is marked to
    // start the next.
    while (!planned.empty() && (first || !planned.front().startsFrame)) {
        const Touch touch = planned.front();
        planned.pop_front();
        if (!touch.pause) input->queue(touch.phase, 0, touch.point);
        first = false;
    }
}
