#pragma once

// Kinds of the notice, shop and gift popups. The shop and gift screens add their own kinds.
enum POPUP_TYPE {
    POPUP_PAYMENT_SUCCESS = 1,
    POPUP_PAYMENT_CANCEL = 2,
    POPUP_EXIT = 8,
    POPUP_PUZZLE_QUIT = 9,
    POPUP_LOST_CONNECT = 12,
    POPUP_LOST_INTERNET = 13,
    POPUP_INTERNET_CHECK = 18,
    POPUP_FACEBOOK_SESSION = 19,
};
