#pragma once

#include "core/BasePopup.h"

// The loading overlay the game manager puts above the running scene while server requests run
// (tag 0, drawing order 10000): it dims the scene and swallows every touch. Its animated text and
// the hiding by itself once the queue is quiet come with the loading screens.
class ProgressPopup : public BasePopup {
public:
    static ProgressPopup* create(bool autoHide);
    bool initWithAutoHide(bool hideWhenIdle);
    const char* typeName() const override { return "ProgressPopup"; }

    bool isAutoHide() const { return autoHide; }

private:
    bool autoHide = false;
};
