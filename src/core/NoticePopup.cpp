#include "core/NoticePopup.h"

#include <new>

NoticePopup* NoticePopup::create(POPUP_TYPE kind, const std::string& text,
                                 std::function<void(Result)> callback) {
    auto* popup = new (std::nothrow) NoticePopup();
    if (!popup || !popup->initWithParams(kind, text)) return loom::finishCreate(popup, false);
    popup->closeCallback = std::move(callback);
    return loom::finishCreate(popup, true);
}

bool NoticePopup::initWithParams(POPUP_TYPE kind, const std::string& noticeText) {
    if (!BasePopup::init(60, false, TWEEN_DROP, 0.4f, false)) return false;
    setContentSize(619, 480);
    popupType = kind;
    frameX = 57;
    text = noticeText;
    return true;
}
