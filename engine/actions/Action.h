#pragma once

#include "engine/core/Ref.h"

namespace loom {

class Node;

// Something that changes a node over time. The action manager steps running actions once a frame.
class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    virtual Action* clone() const = 0;
    // A new action doing the opposite (a mirror move, the fade the other way).
    virtual Action* reverse() const = 0;

    virtual void startWithTarget(Node* target) {
        target_ = target;
        originalTarget_ = target;
    }
    virtual void stop() { target_ = nullptr; }
    virtual void step(float dt) = 0;
    // Progress in 0..1.
    virtual void update(float /*progress*/) {}
    virtual bool isDone() const { return true; }

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Node* target_ = nullptr;          // not retained: the manager keeps the target alive while stepping
    Node* originalTarget_ = nullptr;
    int tag_ = kInvalidTag;
};

// An action with a duration in seconds.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float duration) { duration_ = duration; }
    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override = 0;

protected:
    float duration_ = 0;
};

// Runs over its duration; time is counted from the first step, so a 0.15 s action ends on the
// frame whose accumulated time reaches 0.15 s.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    double getElapsed() const { return elapsed_; }
    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override = 0;

    // Accepted error when comparing accumulated frame times with durations.
    static constexpr double kTimeEpsilon = 1e-6;

protected:
    bool initWithDuration(float duration);
    double elapsed_ = 0;
};

// An interval action that plays another one inside it (a repeat, a reversal, an ease): it keeps
// the inner action and hands it the target when it starts and when it stops.
template <class Inner>
class WrappingAction : public ActionInterval {
public:
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        inner_->startWithTarget(target);
    }
    void stop() override {
        inner_->stop();
        ActionInterval::stop();
    }

protected:
    // For `create`: false without an inner action.
    bool wrap(Inner* inner, float duration) {
        if (!inner) return false;
        inner_ = inner;
        return initWithDuration(duration);
    }

    RefPtr<Inner> inner_;
};

// Happens in one step.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override = 0;

private:
    bool done_ = false;
};

}  // namespace loom
