#pragma once

#include <rapidjson/document.h>

#include "core/BasePopup.h"

namespace loom {
class Sprite;
}  // namespace loom

// The banner after steps 1 to 3 of a stage ("wonderful", "awesome", "fantastic"). Entering
// reports the finished step to the server ("stage/postStageUpdate"); the banner closes once both
// its animation and that answer are over, whichever comes last. Shown by the stage scene, whose
// callback then builds the next step.
class StepClear : public BasePopup {
public:
    static constexpr float kScaleInSeconds = 0.3f;
    static constexpr float kShowSeconds = 1.8f;
    static constexpr float kFadeSeconds = 0.1f;

    static StepClear* create(int step);
    const char* typeName() const override { return "StepClear"; }

    virtual bool initWithParams(int step);
    void onEnter() override;

    // The end of the banner's animation and the server's answer each call it; the second call
    // fades the banner out and closes.
    void onCheckClose();
    void onRequestCompleted(bool ok, const rapidjson::Document& reply);

    loom::Sprite* getBanner() const { return banner.get(); }
    bool isCloseArmed() const { return closeArmed; }

protected:
    loom::RefPtr<loom::Sprite> banner;
    bool closeArmed = false;

private:
    void reportStep();

    bool reported = false;
    bool answered = false;
    bool fading = false;
};
