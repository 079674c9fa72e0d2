/*
 * Keeps the clock of timed actions: each step adds the frame time, turns the total into progress
 * for update(), and leaves isDone() to compare the same total with the duration.
 */
#include "engine/actions/Action.h"

#include <algorithm>

namespace loom {

bool ActionInterval::initWithDuration(float duration) {
    duration_ = duration < 0 ? 0 : duration;
    elapsed_ = 0;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
}

void ActionInterval::step(float dt) {
    elapsed_ += dt;
    float progress = 1;
    // Uses the same tolerance as isDone(), so the step that ends the action is also the one that
    // passes exactly 1. A zero duration goes straight to 1.
    if (duration_ > 0 && elapsed_ + kTimeEpsilon < duration_) progress = float(std::max(0.0, elapsed_ / duration_));
    update(progress);
}

bool ActionInterval::isDone() const { return elapsed_ + kTimeEpsilon >= duration_; }

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    done_ = true;
    update(1);
}

}  // namespace loom
