/*
 * Computes the easing curves and runs a wrapped interval action through one of them. On each
 * update the progress goes through the chosen curve and the result goes to the inner action, whose
 * duration the wrapper takes over. The Back curves leave the range 0 to 1 on the way, so the inner
 * action must cope with progress slightly outside it.
 */
#include "engine/actions/Ease.h"

#include <cmath>

namespace loom {

namespace ease {
namespace {
constexpr float kOvershoot = 1.70158f;
constexpr float kPi = 3.14159265358979f;
}  // namespace

float backIn(float t) {
    if (t == 0 || t == 1) return t;
    // backIn(0.5) is 0.25 * (1.35079 - 1.70158), about -0.088: the motion backs up before it sets
    // off.
    return t * t * ((kOvershoot + 1) * t - kOvershoot);
}

float backOut(float t) {
    if (t == 0 || t == 1) return t;
    t -= 1;
    return t * t * ((kOvershoot + 1) * t + kOvershoot) + 1;
}

float backInOut(float t) {
    if (t == 0 || t == 1) return t;
    // Each half is scaled by 1/2, so the larger factor keeps the dip near 0.1. At t = 0.5 the
    // second branch gives -1 / 2 + 1 = 0.5, where the halves meet.
    const float s = kOvershoot * 1.525f;
    t *= 2;
    if (t < 1) return (t * t * ((s + 1) * t - s)) / 2;
    t -= 2;
    return (t * t * ((s + 1) * t + s)) / 2 + 1;
}

float sineIn(float t) { return (t == 0 || t == 1) ? t : -std::cos(t * kPi / 2) + 1; }
float sineOut(float t) { return (t == 0 || t == 1) ? t : std::sin(t * kPi / 2); }
float sineInOut(float t) { return (t == 0 || t == 1) ? t : -0.5f * (std::cos(kPi * t) - 1); }

// The rate must be above 0 and t not negative, as a negative base with a fractional exponent gives
// NaN. At t = 0.5 and rate 2, in gives 0.25 and out about 0.707.
float in(float t, float rate) { return std::pow(t, rate); }
float out(float t, float rate) { return std::pow(t, 1 / rate); }
float inOut(float t, float rate) {
    t *= 2;
    if (t < 1) return 0.5f * std::pow(t, rate);
    return 1.0f - 0.5f * std::pow(2 - t, rate);
}
}  // namespace ease

EaseAction* EaseAction::create(ActionInterval* action, Curve curve, float rate) {
    if (!action) return nullptr;
    auto* e = new (std::nothrow) EaseAction();
    if (e) {
        e->curve_ = curve;
        e->rate_ = rate;
    }
    return finishCreate(e, e && e->wrap(action, action->getDuration()));
}

EaseAction* EaseAction::clone() const { return EaseAction::create(inner_->clone(), curve_, rate_); }

// Playing backwards swaps a slow start for a slow end, so the In and Out kinds trade places, while
// the InOut curves are symmetrical and stay. The rate carries over unchanged because out() takes
// the reciprocal itself.
EaseAction* EaseAction::reverse() const {
    Curve mirrored = curve_;
    float rate = rate_;
    switch (curve_) {
        case Curve::BackIn: mirrored = Curve::BackOut; break;
        case Curve::BackOut: mirrored = Curve::BackIn; break;
        case Curve::SineIn: mirrored = Curve::SineOut; break;
        case Curve::SineOut: mirrored = Curve::SineIn; break;
        case Curve::In: mirrored = Curve::Out; break;
        case Curve::Out: mirrored = Curve::In; break;
        default: break;
    }
    return EaseAction::create(inner_->reverse(), mirrored, rate);
}

void EaseAction::update(float t) {
    if (!target_) return;
    float e = t;
    switch (curve_) {
        case Curve::BackIn: e = ease::backIn(t); break;
        case Curve::BackOut: e = ease::backOut(t); break;
        case Curve::BackInOut: e = ease::backInOut(t); break;
        case Curve::SineIn: e = ease::sineIn(t); break;
        case Curve::SineOut: e = ease::sineOut(t); break;
        case Curve::SineInOut: e = ease::sineInOut(t); break;
        case Curve::In: e = ease::in(t, rate_); break;
        case Curve::Out: e = ease::out(t, rate_); break;
        case Curve::InOut: e = ease::inOut(t, rate_); break;
    }
    inner_->update(e);
}

}  // namespace loom
