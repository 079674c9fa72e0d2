#pragma once

#include "core/BasePopup.h"

class SpriteAnimation;

// The short "completed" picture after the last step of a stage: the art, two texts and a frame
// animation, rising in and closing itself after 1.5 s. Shown by the stage scene, whose callback
// then opens the cleared card.
class StageClear : public BasePopup {
public:
    static constexpr float kShowSeconds = 1.5f;

    static StageClear* create();
    const char* typeName() const override { return "StageClear"; }

    using BasePopup::init;
    bool init() override;
    void onEnter() override;

    void onScheduleOnceHandler(float elapsed);

    SpriteAnimation* getAnimation() const { return animation.get(); }

protected:
    loom::RefPtr<SpriteAnimation> animation;

private:
    bool started = false;
};
