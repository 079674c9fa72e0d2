/*
 * Changes nodes over time or in one step, and combines such changes into larger ones. Timed
 * actions record the node's state in startWithTarget(), and update() then sets the node from that
 * state and the progress t, so the result does not depend on the frame rate. Containers drive
 * their inner actions themselves through startWithTarget(), update() and stop(), mostly by turning
 * their own progress back into seconds. A null target_ means the action was stopped, so it is
 * checked before the node is touched, and containers check it again after running an inner action.
 */
#include "engine/actions/Actions.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"

namespace loom {

namespace {
constexpr double kEps = ActionInterval::kTimeEpsilon;

template <class T>
T* made(T* action, bool ok = true) {
    // The flag handed on is false for a failed allocation as well as for a failed wrap().
    return finishCreate(action, action && ok);
}

// A cubic curve whose starting point is the origin, so the (1 - t)^3 term drops out and the result
// is an offset from the start. At t = 0.5 the weights are 0.375, 0.375 and 0.125; at t = 1 only
// endPosition is left.
Vec2 bezierAt(const BezierConfig& c, float t) {
    float u = 1 - t;
    float b1 = 3 * t * u * u, b2 = 3 * t * t * u, b3 = t * t * t;
    return c.controlPoint1 * b1 + c.controlPoint2 * b2 + c.endPosition * b3;
}

// Eases that overshoot drive a channel past its range; it stops at the limit (NaN gives 0).
uint8_t clampChannel(float v) { return uint8_t(std::min(255.0f, std::max(0.0f, v))); }
}  // namespace

// ------------------------------------------------------------------------------------ MoveBy/To

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* a = new (std::nothrow) MoveBy();
    if (a) {
        a->initWithDuration(duration);
        a->delta_ = delta;
    }
    return made(a);
}
MoveBy* MoveBy::clone() const { return MoveBy::create(duration_, delta_); }
MoveBy* MoveBy::reverse() const { return MoveBy::create(duration_, -delta_); }

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // previous_ is where this action last left the node. Setting it equal to start_ makes the
    // first update see no outside movement.
    start_ = previous_ = target->getPosition();
}

void MoveBy::update(float t) {
    if (!target_) return;
    // Moves that run together add up: carry over whatever else moved the node since last frame.
    Vec2 current = target_->getPosition();
    // With start 0 and delta 100 the node is at 50 when t = 0.5. If another move pushes it to 60,
    // the next update raises start_ to 10 and this move ends at 110.
    start_ += current - previous_;
    Vec2 next = start_ + delta_ * t;
    target_->setPosition(next);
    previous_ = next;
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* a = new (std::nothrow) MoveTo();
    if (a) {
        a->initWithDuration(duration);
        a->end_ = position;
    }
    return made(a);
}
MoveTo* MoveTo::clone() const { return MoveTo::create(duration_, end_); }
// The opposite would depend on where the node stood before, so this gives a copy that goes to the
// same end. ScaleTo, RotateTo, FadeTo, TintTo and BezierTo do the same.
MoveTo* MoveTo::reverse() const { return clone(); }

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Worked out afresh on each start, so a repeat from a new position still heads for end_.
    // MoveBy::update() carries outside movement over, so another move running alongside shifts the
    // final position by its own amount.
    delta_ = end_ - target->getPosition();
}

// ----------------------------------------------------------------------------------- ScaleTo/By

ScaleTo* ScaleTo::create(float duration, float sx, float sy) {
    auto* a = new (std::nothrow) ScaleTo();
    if (a) {
        a->initWithDuration(duration);
        a->endX_ = sx;
        a->endY_ = sy;
    }
    return made(a);
}
ScaleTo* ScaleTo::clone() const { return ScaleTo::create(duration_, endX_, endY_); }
ScaleTo* ScaleTo::reverse() const { return clone(); }

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    deltaX_ = endX_ - startX_;
    deltaY_ = endY_ - startY_;
}

void ScaleTo::update(float t) {
    if (!target_) return;
    target_->setScaleX(startX_ + deltaX_ * t);
    target_->setScaleY(startY_ + deltaY_ * t);
}

ScaleBy* ScaleBy::create(float duration, float sx, float sy) {
    auto* a = new (std::nothrow) ScaleBy();
    if (a) {
        a->initWithDuration(duration);
        a->endX_ = sx;
        a->endY_ = sy;
    }
    return made(a);
}
ScaleBy* ScaleBy::clone() const { return ScaleBy::create(duration_, endX_, endY_); }
ScaleBy* ScaleBy::reverse() const {
    // A factor is undone by its reciprocal: 2 by 0.5. A factor of 0 has none, and 0 is used so
    // that no infinite scale results.
    return ScaleBy::create(duration_, endX_ != 0 ? 1 / endX_ : 0, endY_ != 0 ? 1 / endY_ : 0);
}

void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    // Here endX_ and endY_ are factors, not final scales: from a scale of 1.5, a factor of 2 gives
    // a delta of 1.5 and an end of 3.
    deltaX_ = startX_ * endX_ - startX_;
    deltaY_ = startY_ * endY_ - startY_;
}

// ---------------------------------------------------------------------------------- RotateTo/By

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* a = new (std::nothrow) RotateTo();
    if (a) {
        a->initWithDuration(duration);
        a->end_ = degrees;
    }
    return made(a);
}
RotateTo* RotateTo::clone() const { return RotateTo::create(duration_, end_); }
RotateTo* RotateTo::reverse() const { return clone(); }

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Whole turns are dropped so the delta below compares angles within one turn. fmod keeps the
    // sign, so start_ can lie anywhere between -360 and 360.
    start_ = std::fmod(target->getRotation(), 360.0f);
    delta_ = end_ - start_;
    // The short way round.
    if (delta_ > 180) delta_ -= 360;
    // From 350 to 10 the raw delta is -340, which becomes 20; the node then ends at 370, the same
    // direction as 10.
    if (delta_ < -180) delta_ += 360;
}

void RotateTo::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}

RotateBy* RotateBy::create(float duration, float degrees) {
    auto* a = new (std::nothrow) RotateBy();
    if (a) {
        a->initWithDuration(duration);
        a->delta_ = degrees;
    }
    return made(a);
}
RotateBy* RotateBy::clone() const { return RotateBy::create(duration_, delta_); }
RotateBy* RotateBy::reverse() const { return RotateBy::create(duration_, -delta_); }

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The angle is not reduced as in RotateTo, and the delta is used as given, so 720 degrees
    // means two full turns.
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}

// ------------------------------------------------------------------------------------- fades

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* a = new (std::nothrow) FadeTo();
    if (a) {
        a->initWithDuration(duration);
        a->to_ = opacity;
    }
    return made(a);
}
FadeTo* FadeTo::clone() const { return FadeTo::create(duration_, to_); }
FadeTo* FadeTo::reverse() const { return clone(); }

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    // The blend is done in floats and the cast drops the fraction: from 0 to 255, t = 0.5 gives
    // 127.
    if (target_) target_->setOpacity(clampChannel(float(from_) + (float(to_) - float(from_)) * t));
}

FadeIn* FadeIn::create(float duration) {
    auto* a = new (std::nothrow) FadeIn();
    if (a) {
        a->initWithDuration(duration);
        a->to_ = 255;
    }
    return made(a);
}
FadeIn* FadeIn::clone() const { return FadeIn::create(duration_); }
// The reverse goes to opacity 0, not back to whatever opacity the node had before the fade.
FadeTo* FadeIn::reverse() const { return FadeOut::create(duration_); }

FadeOut* FadeOut::create(float duration) {
    auto* a = new (std::nothrow) FadeOut();
    if (a) {
        a->initWithDuration(duration);
        a->to_ = 0;
    }
    return made(a);
}
FadeOut* FadeOut::clone() const { return FadeOut::create(duration_); }
FadeTo* FadeOut::reverse() const { return FadeIn::create(duration_); }

// ------------------------------------------------------------------------------------- tints

TintTo* TintTo::create(float duration, const Rgb8& color) {
    auto* a = new (std::nothrow) TintTo();
    if (a) {
        a->initWithDuration(duration);
        a->to_ = color;
    }
    return made(a);
}
TintTo* TintTo::clone() const { return TintTo::create(duration_, to_); }
TintTo* TintTo::reverse() const { return clone(); }

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

void TintTo::update(float t) {
    if (!target_) return;
    // Channels are blended separately: from 200 to 100, t = 0.25 gives 175.
    auto mix = [t](uint8_t a, uint8_t b) { return clampChannel(float(a) + (float(b) - float(a)) * t); };
    target_->setColor(Rgb8(mix(from_.r, to_.r), mix(from_.g, to_.g), mix(from_.b, to_.b)));
}

TintBy* TintBy::create(float duration, int16_t dr, int16_t dg, int16_t db) {
    auto* a = new (std::nothrow) TintBy();
    if (a) {
        a->initWithDuration(duration);
        a->dr_ = dr;
        a->dg_ = dg;
        a->db_ = db;
    }
    return made(a);
}
TintBy* TintBy::clone() const { return TintBy::create(duration_, dr_, dg_, db_); }
// Negating an int16_t yields an int, hence the casts. The reverse brings back the old colour only
// where no channel hit a limit: 200 + 100 stops at 255, and taking 100 away leaves 155.
TintBy* TintBy::reverse() const { return TintBy::create(duration_, int16_t(-dr_), int16_t(-dg_), int16_t(-db_)); }

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

void TintBy::update(float t) {
    if (!target_) return;
    target_->setColor(Rgb8(clampChannel(from_.r + dr_ * t), clampChannel(from_.g + dg_ * t),
                           clampChannel(from_.b + db_ * t)));
}

// ------------------------------------------------------------------------------------- delay

Delay* Delay::create(float duration) {
    auto* a = new (std::nothrow) Delay();
    // The duration is all that matters here: in a Sequence it pushes back the start of whatever
    // follows.
    if (a) a->initWithDuration(duration);
    return made(a);
}
Delay* Delay::clone() const { return Delay::create(duration_); }
Delay* Delay::reverse() const { return clone(); }

// ------------------------------------------------------------------------------------ Béziers

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    auto* a = new (std::nothrow) BezierBy();
    if (a) {
        a->initWithDuration(duration);
        a->config_ = config;
    }
    return made(a);
}
BezierBy* BezierBy::clone() const { return BezierBy::create(duration_, config_); }
// Follows the same curve backwards. The old end becomes the origin, so the control points swap
// places and each point shifts by -endPosition: (0, 50), (100, 50), end (100, 0) becomes (0, 50),
// (-100, 50), end (-100, 0).
BezierBy* BezierBy::reverse() const {
    BezierConfig r;
    r.controlPoint1 = config_.controlPoint2 - config_.endPosition;
    r.controlPoint2 = config_.controlPoint1 - config_.endPosition;
    r.endPosition = -config_.endPosition;
    return BezierBy::create(duration_, r);
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void BezierBy::update(float t) {
    if (!target_) return;
    Vec2 current = target_->getPosition();
    // Outside movement since the last frame is carried over, as in MoveBy::update().
    start_ += current - previous_;
    Vec2 next = start_ + bezierAt(config_, t);
    target_->setPosition(next);
    previous_ = next;
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    auto* a = new (std::nothrow) BezierTo();
    if (a) {
        a->initWithDuration(duration);
        a->absolute_ = config;
    }
    return made(a);
}
BezierTo* BezierTo::clone() const { return BezierTo::create(duration_, absolute_); }
BezierTo* BezierTo::reverse() const { return clone(); }

void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    // The relative config_ is rebuilt on each start, while absolute_ stays as given, so restarts
    // and clone() work from the original points.
    Vec2 s = target->getPosition();
    config_.controlPoint1 = absolute_.controlPoint1 - s;
    config_.controlPoint2 = absolute_.controlPoint2 - s;
    config_.endPosition = absolute_.endPosition - s;
}

// -------------------------------------------------------------------------------------- blink

Blink* Blink::create(float duration, int times) {
    auto* a = new (std::nothrow) Blink();
    if (a) {
        a->initWithDuration(duration);
        // At least one blink, because update() divides by times_.
        a->times_ = times < 1 ? 1 : times;
    }
    return made(a);
}
Blink* Blink::clone() const { return Blink::create(duration_, times_); }
Blink* Blink::reverse() const { return clone(); }

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    originalVisible_ = target->isVisible();
}

void Blink::stop() {
    // Restoring here rather than at the end of update() also covers an action removed midway. It
    // must come before the base stop(), which clears target_.
    if (target_) target_->setVisible(originalVisible_);
    ActionInterval::stop();
}

void Blink::update(float t) {
    // Nothing is set at the end; stop() decides the final visibility.
    if (!target_ || t >= 1) return;
    float slice = 1.0f / times_;
    // Each slice is hidden in its first half and shown in its second. With 2 blinks a slice is
    // 0.5, so t = 0.6 leaves m = 0.1 (hidden) and t = 0.8 leaves m = 0.3 (shown).
    float m = std::fmod(t, slice);
    target_->setVisible(m > slice / 2);
}

// ----------------------------------------------------------------------------------- Sequence

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new (std::nothrow) Sequence();
    if (!s) return nullptr;
    double total = 0;
    // Null entries are left out. An empty list gives a sequence of zero duration, done on its
    // first step.
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        s->actions_.emplace_back(a);
        // Start times in seconds: durations 1, 0 and 2 give starts 0, 1 and 1 and a total of 3.
        // They are fixed here, so a later setDuration() on an inner action does not move them.
        s->starts_.push_back(total);
        total += a->getDuration();
    }
    s->initWithDuration(float(total));
    return made(s);
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const auto& a : actions_) copies.push_back(a->clone());
    return Sequence::create(copies);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> copies;
    // The order is turned round as well as each action, so the last change is undone first.
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) copies.push_back((*it)->reverse());
    return Sequence::create(copies);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Inner actions are not started here but when their turn comes in update(), so each one reads
    // the node as the one before left it.
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    // Only the current action can need stopping: earlier ones were stopped by update() and later
    // ones have not started.
    if (current_ < actions_.size() && currentStarted_) actions_[current_]->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

void Sequence::update(float t) {
    double now = double(t) * duration_;
    // One call may finish several actions, so a long frame skips none. With durations 1, 0 and 2
    // and now = 1.5, the first two each get update(1) and the third gets 0.5 / 2 = 0.25.
    while (target_ && current_ < actions_.size()) {
        FiniteTimeAction* a = actions_[current_].get();
        if (!currentStarted_) {
            a->startWithTarget(target_);
            currentStarted_ = true;
        }
        double d = a->getDuration();
        double local = now - starts_[current_];
        // At t >= 1 everything left is finished, whatever rounding did to now.
        if (t >= 1 || local + kEps >= d) {
            a->update(1);
            // The update may have stopped this sequence (a call that removed the node).
            if (!target_) return;
            // Reached only while the sequence still runs; had the update stopped it,
            // Sequence::stop() would already have stopped this inner action.
            a->stop();
            ++current_;
            currentStarted_ = false;
            continue;
        }
        // Should progress move back before the start of a zero-length action, local is negative
        // and d is 0; the check avoids that division.
        a->update(float(d > 0 ? local / d : 1));
        break;
    }
}

// -------------------------------------------------------------------------------------- Spawn

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new (std::nothrow) Spawn();
    if (!s) return nullptr;
    float longest = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        s->actions_.emplace_back(a);
        // The spawn lasts as long as its longest action, and shorter ones end earlier on their
        // own.
        longest = std::max(longest, a->getDuration());
    }
    s->initWithDuration(longest);
    return made(s);
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const auto& a : actions_) copies.push_back(a->clone());
    return Spawn::create(copies);
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> copies;
    for (const auto& a : actions_) copies.push_back(a->reverse());
    return Spawn::create(copies);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // One flag for each inner action, so that a short one is ended and stopped once while longer
    // ones go on.
    finished_.assign(actions_.size(), false);
    for (const auto& a : actions_) a->startWithTarget(target);
}

void Spawn::stop() {
    // The size check covers a stop() before any start, when finished_ is still empty.
    for (std::size_t i = 0; i < actions_.size(); ++i)
        if (i < finished_.size() && !finished_[i]) actions_[i]->stop();
    // Marking all as finished keeps a second stop() from reaching the inner actions again.
    finished_.assign(actions_.size(), true);
    ActionInterval::stop();
}

void Spawn::update(float t) {
    double now = double(t) * duration_;
    for (std::size_t i = 0; i < actions_.size() && target_; ++i) {
        if (finished_[i]) continue;
        FiniteTimeAction* a = actions_[i].get();
        double d = a->getDuration();
        // Each action is measured against its own duration: at now = 1, one of 0.5 s is ended and
        // one of 2 s gets progress 0.5.
        if (t >= 1 || now + kEps >= d) {
            a->update(1);
            if (!target_) return;
            a->stop();
            finished_[i] = true;
        } else {
            a->update(float(now / d));
        }
    }
}

// ------------------------------------------------------------------------------------- Repeat

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action) return nullptr;
    auto* r = new (std::nothrow) Repeat();
    if (r) r->times_ = times;
    // Zero times gives a zero duration, and the loop in update() then never plays the inner
    // action.
    return made(r, r && r->wrap(action, action->getDuration() * times));
}

Repeat* Repeat::clone() const { return Repeat::create(inner_->clone(), times_); }
Repeat* Repeat::reverse() const { return Repeat::create(inner_->reverse(), times_); }

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    done_ = 0;
    if (times_ > 0) inner_->startWithTarget(target);
}

void Repeat::stop() {
    if (done_ < times_) inner_->stop();
    // Counts all rounds as done, so a repeated stop() does not stop the inner action twice.
    done_ = times_;
    ActionInterval::stop();
}

void Repeat::update(float t) {
    double now = double(t) * duration_;
    double d = inner_->getDuration();
    while (target_ && done_ < times_) {
        // Time within the current round. For a 0.5 s action played 3 times, t = 0.8 gives now =
        // 1.2: two rounds are over, and the third has local = 0.2 and progress 0.4.
        double local = now - double(done_) * d;
        if (t >= 1 || local + kEps >= d) {
            inner_->update(1);
            if (!target_) return;
            inner_->stop();
            ++done_;
            // A fresh start for each round lets a relative action such as MoveBy go on from where
            // the last round left the node.
            if (done_ < times_) inner_->startWithTarget(target_);
            continue;
        }
        inner_->update(float(d > 0 ? local / d : 1));
        break;
    }
}

// ------------------------------------------------------------------------------ RepeatForever

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) return nullptr;
    auto* r = new (std::nothrow) RepeatForever();
    // There is no total length, so 0 is passed and step() relies on the inner action's own clock.
    // A Sequence or Spawn reading this duration counts it as zero seconds.
    return made(r, r && r->wrap(action, 0));
}

RepeatForever* RepeatForever::clone() const { return RepeatForever::create(inner_->clone()); }
RepeatForever* RepeatForever::reverse() const { return RepeatForever::create(inner_->reverse()); }

void RepeatForever::step(float dt) {
    if (!target_) return;
    inner_->step(dt);
    // The inner step may have stopped this action, for instance through a call, so target_ is
    // checked again.
    if (!target_ || !inner_->isDone()) return;
    double d = inner_->getDuration();
    // Time past the end is carried into the next round so that the rhythm does not drift: a 0.5 s
    // round that reached 0.52 starts the next one at 0.02. It must be read before the restart,
    // which sets the elapsed time to 0.
    double over = inner_->getElapsed() - d;
    // After a very long frame whole rounds are dropped, not played: 1.3 s over with 0.5 s rounds
    // leaves 0.3 s.
    if (d > 0 && over > d) over = std::fmod(over, d);
    inner_->stop();
    inner_->startWithTarget(target_);
    if (over > 0) inner_->step(float(over));
}

// -------------------------------------------------------------------------------- ReverseTime

ReverseTime* ReverseTime::create(FiniteTimeAction* action) {
    if (!action) return nullptr;
    auto* r = new (std::nothrow) ReverseTime();
    return made(r, r && r->wrap(action, action->getDuration()));
}

ReverseTime* ReverseTime::clone() const { return ReverseTime::create(inner_->clone()); }
// Backwards twice is forwards (kept an interval action, whatever the inner one is).
ReverseTime* ReverseTime::reverse() const {
    return ReverseTime::create(ReverseTime::create(inner_->clone()));
}

void ReverseTime::update(float t) {
    // Only the progress is mirrored: t = 0.25 puts the inner action at 0.75. The inner action took
    // the node's state at the start as its own beginning, so the node first jumps towards the
    // inner end and then travels back.
    if (target_) inner_->update(1 - t);
}

// ------------------------------------------------------------------------------------ instants

Call* Call::create(std::function<void()> function) {
    auto* a = new (std::nothrow) Call();
    if (a) a->function_ = std::move(function);
    return made(a);
}
Call* Call::clone() const { return Call::create(function_); }
// A call has no opposite, so a reversed sequence runs the function again.
Call* Call::reverse() const { return clone(); }

void Call::update(float) {
    // Calling an empty std::function would throw.
    if (!function_) return;
    // Copy: the function may drop the last reference to this action.
    std::function<void()> f = function_;
    f();
}

Show* Show::create() { return made(new (std::nothrow) Show()); }
Show* Show::clone() const { return Show::create(); }
ActionInstant* Show::reverse() const { return Hide::create(); }
void Show::update(float) {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() { return made(new (std::nothrow) Hide()); }
Hide* Hide::clone() const { return Hide::create(); }
ActionInstant* Hide::reverse() const { return Show::create(); }
void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create() { return made(new (std::nothrow) ToggleVisibility()); }
ToggleVisibility* ToggleVisibility::clone() const { return ToggleVisibility::create(); }
// Toggling undoes itself, so a copy is the true opposite.
ToggleVisibility* ToggleVisibility::reverse() const { return clone(); }
void ToggleVisibility::update(float) {
    if (target_) target_->setVisible(!target_->isVisible());
}

Place* Place::create(const Vec2& position) {
    auto* a = new (std::nothrow) Place();
    if (a) a->position_ = position;
    return made(a);
}
Place* Place::clone() const { return Place::create(position_); }
// The node's earlier position is not stored, so the reverse places it at the same point.
Place* Place::reverse() const { return clone(); }
void Place::update(float) {
    if (target_) target_->setPosition(position_);
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* a = new (std::nothrow) RemoveSelf();
    if (a) a->cleanup_ = cleanup;
    return made(a);
}
RemoveSelf* RemoveSelf::clone() const { return RemoveSelf::create(cleanup_); }
RemoveSelf* RemoveSelf::reverse() const { return clone(); }
void RemoveSelf::update(float) {
    // Removal can stop this very action, so nothing may use target_ after this call.
    if (target_) target_->removeFromParentAndCleanup(cleanup_);
}

}  // namespace loom
