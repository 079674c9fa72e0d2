/*
 * Maps a notice kind to the keys, avatar and way of closing from which NoticePopup builds itself.
 * forKind picks the row in one switch, and makeLook copies it into a NoticeLook. The look holds
 * only pointers to string literals, so it can be copied freely and nothing in it has to be
 * released.
 */
#include "core/NoticeLook.h"

namespace {
// The popup scales the picture to this width and height, whatever the file's own size.
struct Avatar {
    const char* path;
    int width;
    int height;
};
const Avatar kHappy{"images/common/avatar/happy2.png", 197, 410};
const Avatar kCry{"images/common/avatar/cry.png", 208, 411};

NoticeLook makeLook(const char* title, const char* message, const Avatar& avatar, const char* button,
                    NoticeLook::Closing closing) {
    NoticeLook look;
    look.titleKey = title;
    look.messageKey = message;
    look.avatarPath = avatar.path;
    look.avatarWidth = avatar.width;
    look.avatarHeight = avatar.height;
    look.buttonKey = button;
    look.closing = closing;
    return look;
}
}  // namespace

NoticeLook NoticeLook::forKind(POPUP_TYPE kind) {
    using C = Closing;
    switch (kind) {
        // An empty button key makes hasButton false, so the popup adds no button and sets the
        // message lower; such rows close by themselves.
        case POPUP_PAYMENT_SUCCESS:
            return makeLook("popup_title_payment_success", "popup_msg_payment_success", kHappy, "",
                            C::ByItself);
        case POPUP_PAYMENT_PENDING:
            return makeLook("popup_title_payment_pending", "popup_msg_payment_pending", kHappy, "",
                            C::ByItself);
        case POPUP_PAYMENT_CANCEL:
            return makeLook("popup_title_payment_failure", "popup_msg_payment_failure", kCry, "",
                            C::ByItself);
        case POPUP_EXIT:
            return makeLook("popup_title_quitgame", "popup_msg_quitgame", kCry, "common_button_quit_now",
                            C::CloseButton);
        case POPUP_PUZZLE_QUIT:
            return makeLook("popup_title_quitpuzzle", "popup_msg_quitpuzzle", kCry, "common_button_quit_now",
                            C::CloseButton);
        // This row offers a retry of the queue, the next one a return to sign-in; both wait for
        // the player's press.
        case POPUP_LOST_CONNECT:
            return makeLook("popup_title_reconnect", "popup_msg_reconnect", kCry, "common_button_retry",
                            C::ButtonOnly);
        case POPUP_LOST_INTERNET:
            return makeLook("popup_title_restart", "popup_msg_restart", kCry, "common_button_restart",
                            C::ButtonOnly);
        case POPUP_INTERNET_CHECK:
            return makeLook("popup_title_check_connect", "popup_msg_check_connect", kCry, "", C::ByItself);
        case POPUP_FACEBOOK_SESSION:
            // This message key shows only when the server sent no words of its own.
            return makeLook("popup_title_reconnect", "popup_msg_reconnect", kCry, "", C::ByItself);
        default:
            return NoticeLook();
    }
}
