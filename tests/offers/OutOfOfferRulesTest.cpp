/*
 * Checks the offers' decisions as plain functions, with no popup or scene: which buttons are
 * enabled, what a tap on a gold price leads to, how prices are written and where the wand offer's
 * parts stand. Inputs and expected values sit in small tables that a loop walks through. Tests
 * that look up products fill the catalogue with initPayment() first.
 */
#include <gtest/gtest.h>

#include "core/PaymentConfig.h"
#include "core/ProductKey.h"
#include "shop/OutOfOfferRules.h"

namespace {

using Choice = OutOfOfferRules::GoldChoice;

TEST(OutOfOfferRules, AskingFriendsNeedsAFriend) {
    EXPECT_FALSE(OutOfOfferRules::askEnabled(0));
    EXPECT_TRUE(OutOfOfferRules::askEnabled(1));
    EXPECT_TRUE(OutOfOfferRules::askEnabled(50));
}

TEST(OutOfOfferRules, AVideoIsOfferedOnlyAtNoWandWithOneReady) {
    struct Case {
        int wands;
        bool ready;
        bool enabled;
        int asked;  // how often the activity was asked whether a video is ready
    };
    // Readiness is asked for at exactly 0 wands and not otherwise: 1, 5 and -1 expect no question
    // at all, so a negative count does not pass for an empty stock.
    const Case cases[] = {
        {0, true, true, 1},  {0, false, false, 1}, {1, true, false, 0},
        {5, true, false, 0}, {-1, true, false, 0},
    };
    for (const Case& c : cases) {
        int asked = 0;
        const bool enabled = OutOfOfferRules::watchEnabled(c.wands, [&] {
            ++asked;
            return c.ready;
        });
        EXPECT_EQ(enabled, c.enabled) << c.wands << " wands, ready " << c.ready;
        EXPECT_EQ(asked, c.asked) << c.wands << " wands";
    }
    // With no callback to ask, the answer is no even at 0 wands, and the null function must not be
    // called.
    EXPECT_FALSE(OutOfOfferRules::watchEnabled(0, nullptr));
}

TEST(OutOfOfferRules, AGoldPriceIsPaidOnlyFromGoldHeld) {
    PaymentConfig::initPayment();
    struct Case {
        const char* key;
        int coin;
        Choice choice;
    };
    // The border lies at the price itself: 89 gold buys the chance, 88 opens the shop. Holding
    // enough gold is not sufficient, since the last three rows have 1000 and still expect Nothing.
    const Case cases[] = {
        {ProductKey::ONE_MORE_CHANCE, 89, Choice::Buy},  // exactly the price
        {ProductKey::ONE_MORE_CHANCE, 88, Choice::OpenGoldShop},
        {ProductKey::ONE_MORE_CHANCE, 0, Choice::OpenGoldShop},
        {ProductKey::ONE_MORE_CHANCE, -5, Choice::OpenGoldShop},
        {ProductKey::WAND_1, 19, Choice::Buy},
        {ProductKey::WAND_1, 18, Choice::OpenGoldShop},
        {ProductKey::WAND_FULL_SET, 1000, Choice::Buy},
        {ProductKey::WAND_FULL_SET, 78, Choice::OpenGoldShop},
        // Not sold for gold, or not in the catalogue at all: nothing is bought for nothing.
        {ProductKey::WAND_MAX_PLUS_1, 1000, Choice::Nothing},
        {"k_0000000000000", 1000, Choice::Nothing},
        {"", 1000, Choice::Nothing},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OutOfOfferRules::goldChoice(PaymentConfig::getPaymentInfo(c.key), c.coin), c.choice)
            << c.key << " with " << c.coin << " gold";
}

TEST(OutOfOfferRules, AMoneyPriceNeedsAStoreCode) {
    PaymentConfig::initPayment();
    EXPECT_TRUE(OutOfOfferRules::sellsForMoney(PaymentConfig::getPaymentInfo(ProductKey::ONE_MORE_CHANCE)));
    EXPECT_TRUE(OutOfOfferRules::sellsForMoney(PaymentConfig::getPaymentInfo(ProductKey::WAND_FULL_SET)));
    // An unknown key still yields a PaymentInfo that can be passed on, and that one must not sell
    // for money.
    EXPECT_FALSE(OutOfOfferRules::sellsForMoney(PaymentConfig::getPaymentInfo("k_unknown")));
}

TEST(OutOfOfferRules, PriceCaptions) {
    PaymentConfig::initPayment();
    struct Case {
        const char* key;
        const char* gold;
        const char* money;
    };
    // Gold is written as a bare whole number, money with two decimals even at zero, as WAND_1
    // shows.
    const Case cases[] = {
        {ProductKey::ONE_MORE_CHANCE, "89", "0.99"},
        {ProductKey::WAND_1, "19", "0.00"},
        {ProductKey::WAND_FULL_SET, "79", "0.99"},
    };
    for (const Case& c : cases) {
        const PaymentInfo& product = PaymentConfig::getPaymentInfo(c.key);
        EXPECT_EQ(OutOfOfferRules::goldCaption(product), c.gold) << c.key;
        EXPECT_EQ(OutOfOfferRules::moneyCaption(product), c.money) << c.key;
    }
}

TEST(OutOfOfferRules, TheWandOfferStandsByOrientation) {
    struct Case {
        bool landscape;
        int frameX, frameY, contentX, contentY, mascotX, mascotY, mascotW, mascotH;
    };
    // In landscape frame and content shift together by 40 in x; in portrait they shift in y by 97
    // and 104, so the content stands 7 off the frame.
    const Case cases[] = {
        {true, 40, 0, 40, 0, -308, -53, 209, 413},
        {false, 0, 97, 0, 104, 16, -446, 267, 533},
    };
    for (const Case& c : cases) {
        const OutOfOfferRules::WandLayout layout = OutOfOfferRules::wandLayout(c.landscape);
        EXPECT_EQ(layout.frame.x, c.frameX);
        EXPECT_EQ(layout.frame.y, c.frameY);
        EXPECT_EQ(layout.content.x, c.contentX);
        EXPECT_EQ(layout.content.y, c.contentY);
        EXPECT_EQ(layout.mascot.x, c.mascotX);
        EXPECT_EQ(layout.mascot.y, c.mascotY);
        EXPECT_EQ(layout.mascotWidth, c.mascotW);
        EXPECT_EQ(layout.mascotHeight, c.mascotH);
    }
}

}  // namespace
