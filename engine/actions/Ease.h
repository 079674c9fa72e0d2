/*
 * Offers easing curves as free functions and an action wrapper that applies one of them to an
 * interval action. The shorthands all go through EaseAction::create, so they share its null check
 * and the way it wraps the action.
 */
#pragma once

#include "engine/actions/Action.h"

namespace loom {

// Easing curves as plain functions of progress 0..1 (tests and hand-written tweens use them too).
namespace ease {
// The back curves return values below 0 or above 1 between the ends, so a caller that needs a true
// fraction has to clamp the result.
float backIn(float t);
float backOut(float t);
float backInOut(float t);
float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);
float in(float t, float rate);
float out(float t, float rate);
float inOut(float t, float rate);
}  // namespace ease

// Runs an interval action with its progress bent by a curve.
class EaseAction : public WrappingAction<ActionInterval> {
public:
    enum class Curve { BackIn, BackOut, BackInOut, SineIn, SineOut, SineInOut, In, Out, InOut };

    // Only In, Out and InOut read the rate; with the default of 2, In follows t squared. A null
    // action gives null.
    static EaseAction* create(ActionInterval* action, Curve curve, float rate = 2.0f);
    EaseAction* clone() const override;
    EaseAction* reverse() const override;
    void update(float t) override;
    // Borrowed: inner_ holds the reference, so keep a RefPtr to use the action beyond this
    // wrapper's life.
    ActionInterval* getInnerAction() const { return inner_.get(); }
    Curve getCurve() const { return curve_; }

private:
    Curve curve_ = Curve::In;
    float rate_ = 2.0f;
};

// Shorthands for the usual curves.
inline EaseAction* easeBackIn(ActionInterval* a) { return EaseAction::create(a, EaseAction::Curve::BackIn); }
inline EaseAction* easeBackOut(ActionInterval* a) { return EaseAction::create(a, EaseAction::Curve::BackOut); }
inline EaseAction* easeBackInOut(ActionInterval* a) { return EaseAction::create(a, EaseAction::Curve::BackInOut); }
inline EaseAction* easeSineIn(ActionInterval* a) { return EaseAction::create(a, EaseAction::Curve::SineIn); }
inline EaseAction* easeSineOut(ActionInterval* a) { return EaseAction::create(a, EaseAction::Curve::SineOut); }
inline EaseAction* easeSineInOut(ActionInterval* a) { return EaseAction::create(a, EaseAction::Curve::SineInOut); }
inline EaseAction* easeIn(ActionInterval* a, float rate) { return EaseAction::create(a, EaseAction::Curve::In, rate); }
inline EaseAction* easeOut(ActionInterval* a, float rate) {
    return EaseAction::create(a, EaseAction::Curve::Out, rate);
}
inline EaseAction* easeInOut(ActionInterval* a, float rate) {
    return EaseAction::create(a, EaseAction::Curve::InOut, rate);
}

}  // namespace loom
