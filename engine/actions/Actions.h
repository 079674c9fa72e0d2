/*
 * Declares the actions that change a node over time or at one instant, and those that combine
 * other actions. Many interval actions override startWithTarget to prepare a run and update(t) to
 * apply its progress, and the grouping classes keep their children alive through RefPtr. The state
 * of a run, such as start values, the current child or a repeat count, sits in the action object
 * itself, so one object serves one run at a time and a second node needs its own clone().
 */
#pragma once

#include <functional>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/core/Types.h"

namespace loom {

// ------------------------------------------------------------------------------ interval actions

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    MoveBy* clone() const override;
    MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 delta_, start_, previous_;
};

// Adds only an absolute end point to MoveBy. The inherited update cannot see end_, so
// startWithTarget is where the end point has to become a delta from the target's position at that
// time.
class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    MoveTo* clone() const override;
    MoveTo* reverse() const override;  // not meaningful: a copy
    void startWithTarget(Node* target) override;

private:
    Vec2 end_;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale) { return create(duration, scale, scale); }
    static ScaleTo* create(float duration, float sx, float sy);
    ScaleTo* clone() const override;
    ScaleTo* reverse() const override;  // a copy
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float endX_ = 1, endY_ = 1, startX_ = 1, startY_ = 1, deltaX_ = 0, deltaY_ = 0;
};

// Shares ScaleTo's fields and its update, so the factors can become relative to the target's
// current scale only in startWithTarget.
class ScaleBy : public ScaleTo {
public:
    // Needed here as well: a create declared in ScaleBy hides ScaleTo's, so the inherited
    // two-argument form would not be found through ScaleBy.
    static ScaleBy* create(float duration, float scale) { return create(duration, scale, scale); }
    static ScaleBy* create(float duration, float sx, float sy);
    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;
    void startWithTarget(Node* target) override;
};

class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    RotateTo* clone() const override;
    RotateTo* reverse() const override;  // a copy
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float end_ = 0, start_ = 0, delta_ = 0;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    RotateBy* clone() const override;
    RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float delta_ = 0, start_ = 0;
};

class FadeTo : public ActionInterval {
public:
    // Opacity runs from 0 to 255, not 0 to 1. The argument narrows to eight bits, so an int of 300
    // arrives as 44 and 1.0f as 1.
    static FadeTo* create(float duration, uint8_t opacity);
    FadeTo* clone() const override;
    FadeTo* reverse() const override;  // a copy
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    uint8_t to_ = 255, from_ = 255;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
    // Typed as FadeTo because FadeOut is a sibling of FadeIn, not a subclass; a FadeIn return type
    // could not hold the opposite fade.
    FadeTo* reverse() const override;
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
    FadeTo* reverse() const override;
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, const Rgb8& color);
    TintTo* clone() const override;
    TintTo* reverse() const override;  // a copy
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Rgb8 to_, from_;
};

class TintBy : public ActionInterval {
public:
    static TintBy* create(float duration, int16_t dr, int16_t dg, int16_t db);
    TintBy* clone() const override;
    TintBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    // Signed 16-bit, because a colour channel can change by anything from -255 to 255 and no 8-bit
    // type covers that range.
    int16_t dr_ = 0, dg_ = 0, db_ = 0;
    Rgb8 from_;
};

class Delay : public ActionInterval {
public:
    static Delay* create(float duration);
    Delay* clone() const override;
    Delay* reverse() const override;
};

// Cubic Bézier path; control points and end are relative to the start for BezierBy.
struct BezierConfig {
    Vec2 controlPoint1;
    Vec2 controlPoint2;
    // For BezierBy, a start of (100, 50) and an endPosition of (40, 0) finish the path at (140,
    // 50).
    Vec2 endPosition;
};

class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float duration, const BezierConfig& config);
    BezierBy* clone() const override;
    BezierBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    BezierConfig config_;
    Vec2 start_, previous_;
};

// BezierBy::update can see the inherited config_ but not absolute_. The absolute points therefore
// have to be made relative to the target's start in startWithTarget, and the separate field lets
// the originals survive for later starts.
class BezierTo : public BezierBy {
public:
    static BezierTo* create(float duration, const BezierConfig& config);
    BezierTo* clone() const override;
    BezierTo* reverse() const override;  // a copy
    void startWithTarget(Node* target) override;

private:
    BezierConfig absolute_;
};

// Toggles visibility `times` times over the duration, then restores it.
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, int times);
    Blink* clone() const override;
    Blink* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    int times_ = 1;
    bool originalVisible_ = true;
};

// ------------------------------------------------------------------------------------- grouping

// Runs its actions one after the other; a frame that crosses a boundary finishes the earlier one
// and hands the rest of the frame to the next.
class Sequence : public ActionInterval {
public:
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    // Takes action pointers in playing order. A* matches pointers only, so a vector goes to the
    // overload above, and a literal nullptr as terminator does not compile, since A cannot be
    // deduced from it.
    template <class... A>
    static Sequence* create(A*... actions) {
        return create(std::vector<FiniteTimeAction*>{actions...});
    }
    Sequence* clone() const override;
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<double> starts_;
    // The index alone cannot tell a child that is next from one already running, hence the flag
    // beside it.
    std::size_t current_ = 0;
    bool currentStarted_ = false;
};

// Runs its actions together; lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    template <class... A>
    static Spawn* create(A*... actions) {
        return create(std::vector<FiniteTimeAction*>{actions...});
    }
    Spawn* clone() const override;
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    // One flag per child, since children shorter than the longest end early. vector<bool> packs
    // bits, so its elements cannot be bound to bool&.
    std::vector<bool> finished_;
};

// Wraps a FiniteTimeAction, while RepeatForever insists on an ActionInterval. The count is
// unsigned, so a negative int turns into a huge number of repeats.
class Repeat : public WrappingAction<FiniteTimeAction> {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    Repeat* clone() const override;
    Repeat* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    unsigned times_ = 1;
    unsigned done_ = 0;
};

class RepeatForever : public WrappingAction<ActionInterval> {
public:
    static RepeatForever* create(ActionInterval* action);
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    void step(float dt) override;
    // Never reports completion, so it runs until something outside stops or removes it, and code
    // waiting for isDone() would wait for good.
    bool isDone() const override { return false; }
};

// Plays an action backwards in time.
class ReverseTime : public WrappingAction<FiniteTimeAction> {
public:
    static ReverseTime* create(FiniteTimeAction* action);
    ReverseTime* clone() const override;
    ReverseTime* reverse() const override;
    void update(float t) override;
};

// ------------------------------------------------------------------------------- instant actions

class Call : public ActionInstant {
public:
    // The std::function owns its copy of the callable, but not objects the callable captured by
    // raw pointer or reference; those must still exist when the action runs.
    static Call* create(std::function<void()> function);
    Call* clone() const override;
    Call* reverse() const override;
    void update(float t) override;

private:
    std::function<void()> function_;
};

class Show : public ActionInstant {
public:
    static Show* create();
    Show* clone() const override;
    // ActionInstant is the return type because Show and Hide are siblings, so the opposite action
    // could not be returned as a Show.
    ActionInstant* reverse() const override;
    void update(float t) override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    Hide* clone() const override;
    ActionInstant* reverse() const override;
    void update(float t) override;
};

class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    ToggleVisibility* clone() const override;
    ToggleVisibility* reverse() const override;
    void update(float t) override;
};

class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    Place* clone() const override;
    Place* reverse() const override;
    void update(float t) override;

private:
    Vec2 position_;
};

class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    RemoveSelf* clone() const override;
    RemoveSelf* reverse() const override;
    void update(float t) override;

private:
    bool cleanup_ = true;
};

}  // namespace loom
