#pragma once

#include <functional>
#include <string>

#include "core/BasePopup.h"
#include "core/PopupType.h"

// The one dialog for short system notices (quit the game, quit the jigsaw, connection lost, ...),
// by kind. Shown by the game manager, the request queue and the purchase flow. Its art and
// buttons come with the notice screens; for now it is the frame-sized dialog that drops in.
class NoticePopup : public BasePopup {
public:
    static NoticePopup* create(POPUP_TYPE kind, const std::string& text,
                               std::function<void(Result)> callback);
    virtual bool initWithParams(POPUP_TYPE kind, const std::string& text);
    const char* typeName() const override { return "NoticePopup"; }

    POPUP_TYPE getPopupType() const { return popupType; }
    const std::string& getText() const { return text; }

private:
    POPUP_TYPE popupType = POPUP_EXIT;
    int frameX = 57;
    std::string text;
};
