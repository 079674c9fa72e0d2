#pragma once

// Kinds of the notice, shop, offer and gift popups: one enumeration that the notice, the wand and
// piece shops, the out-of offers and the gift popups share, so a kind means the same everywhere.
enum POPUP_TYPE {
    POPUP_PAYMENT_SUCCESS = 1,
    POPUP_PAYMENT_CANCEL = 2,
    POPUP_BUY_WAND = 3,
    POPUP_BUY_PUZZLE = 5,
    POPUP_EXIT = 8,
    POPUP_PUZZLE_QUIT = 9,
    POPUP_OUT_OF_BALLS = 10,
    POPUP_OUT_OF_WAND = 11,
    POPUP_LOST_CONNECT = 12,
    POPUP_LOST_INTERNET = 13,
    POPUP_ADMIN_GIFT = 14,
    POPUP_WELCOME_BACK = 15,
    POPUP_INTERNET_CHECK = 18,
    POPUP_FACEBOOK_SESSION = 19,
    // A store purchase the server could not confirm yet: it is kept and sent again.
    POPUP_PAYMENT_PENDING = 20,
};
