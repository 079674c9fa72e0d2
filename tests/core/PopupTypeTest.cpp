#include <gtest/gtest.h>

#include "core/PopupType.h"

namespace {

// The kinds travel as plain numbers between screens (and into popup results), so each keeps its
// number.
TEST(PopupType, EveryKindKeepsItsNumber) {
    struct KindCase {
        POPUP_TYPE kind;
        int number;
    };
    const KindCase cases[] = {
        {POPUP_PAYMENT_SUCCESS, 1},
        {POPUP_PAYMENT_CANCEL, 2},
        {POPUP_BUY_WAND, 3},
        {POPUP_BUY_PUZZLE, 5},
        {POPUP_EXIT, 8},
        {POPUP_PUZZLE_QUIT, 9},
        {POPUP_OUT_OF_BALLS, 10},
        {POPUP_OUT_OF_WAND, 11},
        {POPUP_LOST_CONNECT, 12},
        {POPUP_LOST_INTERNET, 13},
        {POPUP_ADMIN_GIFT, 14},
        {POPUP_WELCOME_BACK, 15},
        {POPUP_INTERNET_CHECK, 18},
        {POPUP_FACEBOOK_SESSION, 19},
        {POPUP_PAYMENT_PENDING, 20},
    };
    for (const auto& c : cases) EXPECT_EQ(static_cast<int>(c.kind), c.number);
}

}  // namespace
