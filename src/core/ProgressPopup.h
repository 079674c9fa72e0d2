#pragma once

#include "core/BasePopup.h"

class TextBox;

// The loading overlay the game manager puts above the running scene while server requests run
// (tag 0, drawing order 10000): a marble with a "loading" text whose last dots come and go. It
// dims the scene and swallows every touch; with auto-hide it takes itself away once the request
// queue has gone quiet, checked every 5 s.
class ProgressPopup : public BasePopup {
public:
    static constexpr float kStepSeconds = 0.2f;
    static constexpr float kIdleCheckSeconds = 5.0f;
    static constexpr const char* kLoadingKey = "common_txt_loading";

    static ProgressPopup* create(bool autoHide);
    bool initWithAutoHide(bool hideWhenIdle);
    const char* typeName() const override { return "ProgressPopup"; }

    bool isAutoHide() const { return autoHide; }
    TextBox* getLoadingText() const { return loadingText.get(); }
    int getShownLength() const { return shownLength; }

private:
    void addArt();
    void showFirstText();
    // Every 0.2 s: the next length of the text, and now and then the look at the queue.
    void onLoadingStep(float elapsed);
    void hideWhenQueueIdle();

    loom::RefPtr<TextBox> loadingText;
    int shownLength = 0;
    float idleClock = 0;
    bool autoHide = false;
};
