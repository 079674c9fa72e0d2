/*
 * Checks the decisions behind the seasonal offers without building a popup: the picture for an
 * amount of gold, the countdown text, when an offer is over, whether a pack may be sold and which
 * art belongs to an offer. They are tested through tables of inputs and expected answers. Selling
 * also depends on the offer held in the UserInfo singleton, so that test prepares the environment
 * and the payment table first.
 */
#include <gtest/gtest.h>

#include "core/PaymentConfig.h"
#include "core/ProductKey.h"
#include "core/UserInfo.h"
#include "shop/OfferType.h"
#include "shop/SeasonArt.h"
#include "shop/SeasonOfferRules.h"
#include "support/TestEnvironment.h"

namespace {

// The amounts sit on both sides of each step: 200, 500, 1000, 2000 and 4000 already show the next
// pile, while 199, 499, 999, 1999 and 3999 still show the one before. Zero gets the smallest pile.
TEST(SeasonOfferRules, BiggerAmountsShowBiggerPiles) {
    struct Case {
        int amount;
        const char* picture;
    };
    const Case cases[] = {
        {0, "images/common/icon/icon_gold1.png"},    {100, "images/common/icon/icon_gold1.png"},
        {199, "images/common/icon/icon_gold1.png"},  {200, "images/common/icon/icon_gold2.png"},
        {310, "images/common/icon/icon_gold2.png"},  {499, "images/common/icon/icon_gold2.png"},
        {500, "images/common/icon/icon_gold3.png"},  {620, "images/common/icon/icon_gold3.png"},
        {999, "images/common/icon/icon_gold3.png"},  {1000, "images/common/icon/icon_gold4.png"},
        {1130, "images/common/icon/icon_gold4.png"}, {1999, "images/common/icon/icon_gold4.png"},
        {2000, "images/common/icon/icon_gold5.png"}, {2400, "images/common/icon/icon_gold5.png"},
        {3999, "images/common/icon/icon_gold5.png"}, {4000, "images/common/icon/icon_gold6.png"},
        {6100, "images/common/icon/icon_gold6.png"},
    };
    for (const Case& c : cases) EXPECT_EQ(SeasonOfferRules::goldPicture(c.amount), c.picture) << c.amount;
}

// 3599 is the last value with two fields and 3600 the first with three. Hours do not roll over
// into days: 90061 = 25 x 3600 + 1 x 60 + 1 reads 25:01:01.
TEST(SeasonOfferRules, TheCountdownReadsMinutesUnderAnHourElseHours) {
    struct Case {
        int seconds;
        const char* text;
    };
    const Case cases[] = {
        {3725, "01:02:05"}, {125, "02:05"},     {59, "00:59"},
        {3599, "59:59"},    {3600, "01:00:00"}, {90061, "25:01:01"},
    };
    for (const Case& c : cases) EXPECT_EQ(SeasonOfferRules::timeText(c.seconds), c.text) << c.seconds;
}

// The edge lies between 1 and 0, and a count that has slipped below zero is over as well.
TEST(SeasonOfferRules, AnOfferEndsBelowOneSecond) {
    EXPECT_FALSE(SeasonOfferRules::hasEnded(1));
    EXPECT_FALSE(SeasonOfferRules::hasEnded(3725));
    EXPECT_TRUE(SeasonOfferRules::hasEnded(0));
    EXPECT_TRUE(SeasonOfferRules::hasEnded(-4));
}

// The last second still sells and zero does not, the same edge as hasEnded. Time left is not
// enough by itself: 100 seconds under OFFER_NONE sell nothing.
TEST(SeasonOfferRules, APackIsSoldOnlyWhileTheOfferRuns) {
    TestEnvironment environment;
    UserInfo::destroyInstance();
    PaymentConfig::initPayment();
    UserInfo* user = UserInfo::getInstance();
    struct Case {
        int type;
        int seconds;
        const char* key;
        bool sold;
    };
    const Case cases[] = {
        {OFFER_CHRISTMAS, 100, ProductKey::OFFER_GOLD_100, true},
        {OFFER_CHRISTMAS, 1, ProductKey::OFFER_GOLD_100, true},
        {OFFER_CHRISTMAS, 0, ProductKey::OFFER_GOLD_100, false},
        {OFFER_NONE, 100, ProductKey::OFFER_GOLD_100, false},
        {OFFER_EASTER, -1, ProductKey::OFFER_GOLD_100, false},
        {OFFER_BLACK_FRIDAY, 100, "", false},
    };
    for (const Case& c : cases) {
        user->offerType = c.type;
        user->offerLeftSeconds = c.seconds;
        EXPECT_EQ(SeasonOfferRules::maySell(c.key), c.sold) << c.type << " with " << c.seconds << " s";
    }
    // The last row's offer is still set in the singleton, so it is dropped here to keep it from
    // later tests.
    UserInfo::destroyInstance();
}

TEST(SeasonArt, EachRunningKindHasItsSetAndAllShareThePlus) {
    struct Case {
        int type;
        const char* background;
        bool outlined;
    };
    const Case cases[] = {
        {OFFER_BLACK_FRIDAY, "images/season/blackfriday/bg.png", true},
        {OFFER_CHRISTMAS, "images/season/christmas/bg.png", false},
        {OFFER_EASTER, "images/season/easter/bg.png", false},
    };
    for (const Case& c : cases) {
        const SeasonArt* art = SeasonArt::forOffer(c.type);
        ASSERT_NE(art, nullptr) << c.type;
        EXPECT_EQ(art->background, c.background);
        EXPECT_EQ(art->outlinedTime, c.outlined);
    }
    // A type without a set gives null rather than some default art, so a caller has to check
    // before reading fields.
    for (int type : {0, 3, 5, -1}) EXPECT_EQ(SeasonArt::forOffer(type), nullptr) << type;
}

}  // namespace
