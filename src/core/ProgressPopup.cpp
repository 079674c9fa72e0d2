#include "core/ProgressPopup.h"

#include <new>

ProgressPopup* ProgressPopup::create(bool autoHide) {
    auto* popup = new (std::nothrow) ProgressPopup();
    return loom::finishCreate(popup, popup && popup->initWithAutoHide(autoHide));
}

bool ProgressPopup::initWithAutoHide(bool hideWhenIdle) {
    if (!BasePopup::init(0, false, TWEEN_NONE, 0.4f, false)) return false;
    autoHide = hideWhenIdle;
    return true;
}
