/*
 * Checks the wand shop's rules as plain values: the buttons on a product card, when they can be
 * pressed, the spacing of the wand row, and the places of cards and button line. Products come
 * from the payment catalogue, which the fixture fills, while the player's side is a small record
 * of wands held, maximum and membership. Four of the five tests walk a table and compare the
 * rule's answer with the row.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/PaymentConfig.h"
#include "core/ProductKey.h"
#include "shop/WandShopRules.h"

namespace {

using Rules = WandShopRules;

class WandShopRulesTest : public ::testing::Test {
protected:
    // Runs before each test, so product() finds a filled catalogue whichever test runs first.
    void SetUp() override { PaymentConfig::initPayment(); }
    static PaymentInfo product(const char* key) { return PaymentConfig::getPaymentInfo(key); }
    static Rules::WandFacts facts(int brush, int brushMax, int membership = 0) {
        Rules::WandFacts held;
        held.brush = brush;
        held.brushMax = brushMax;
        held.membershipType = membership;
        return held;
    }
};

TEST_F(WandShopRulesTest, ButtonsOfEachCatalogueProduct) {
    const struct {
        const char* key;
        bool gold, money, watch;
        int goldX, moneyX, watchX;
    } cases[] = {
        {ProductKey::WAND_1, true, false, true, -57, 53, 53},
        {ProductKey::WAND_FULL_SET, true, true, false, -49, 53, 53},
        {ProductKey::WAND_MAX_PLUS_1, false, true, false, 0, 0, 0},
        {ProductKey::PIECE_10, true, false, false, 0, 0, 0},
        {ProductKey::PIECE_50, true, false, false, 0, 0, 0},
        {ProductKey::PIECE_100, true, false, false, 0, 0, 0},
        {ProductKey::PIECE_200, true, false, false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const Rules::ButtonSet set = Rules::buttonsFor(product(c.key));
        EXPECT_EQ(set.gold, c.gold);
        EXPECT_EQ(set.money, c.money);
        EXPECT_EQ(set.watch, c.watch);
        // A position counts only when its button is present. Numbers beside a false flag are
        // fillers: WAND_1 has no money button, so its moneyX of 53 is not compared.
        if (set.gold) {
            EXPECT_EQ(set.goldX, c.goldX);
        }
        if (set.money) {
            EXPECT_EQ(set.moneyX, c.moneyX);
        }
        if (set.watch) {
            EXPECT_EQ(set.watchX, c.watchX);
        }
    }
}

TEST_F(WandShopRulesTest, PriceButtonsFollowTheWandsHeld) {
    const struct {
        const char* name;
        int brush, brushMax, membership;
        bool single, fullSet, wandMax, piecePack;
    } cases[] = {
        {"3 of 5", 3, 5, 0, true, false, true, true},
        {"full wands", 5, 5, 0, false, false, true, true},
        {"1 of 5: room for the full set", 1, 5, 0, true, true, true, true},
        {"2 of 5: not room enough", 2, 5, 0, true, false, true, true},
        {"none of 5", 0, 5, 0, true, true, true, true},
        {"above the maximum from gifts", 7, 5, 0, false, false, true, true},
        {"one above the maximum", 6, 5, 0, false, false, true, true},
        {"one short of the maximum", 4, 5, 0, true, false, true, true},
        {"unlimited wands", 1, 5, 1, false, false, false, true},
        {"maximum of 7", 3, 7, 0, true, true, false, true},
        {"maximum of 6", 6, 6, 0, false, false, true, true},
        {"maximum of 9, 5 held", 5, 9, 0, true, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A single wand needs one free place: 4 of 5 passes, 5 of 5 fails. The full set needs
        // four: 1 of 5 and 3 of 7 pass, 2 of 5 leaves three and fails. The raised maximum is open
        // at 6 and closed at 7. Membership 1 closes all three but not the piece pack.
        const Rules::WandFacts held = facts(c.brush, c.brushMax, c.membership);
        EXPECT_EQ(Rules::priceEnabled(product(ProductKey::WAND_1), false, held), c.single);
        EXPECT_EQ(Rules::priceEnabled(product(ProductKey::WAND_FULL_SET), false, held), c.fullSet);
        // The second argument follows the way of paying, false for gold and true for money. The
        // full set sells both ways with one answer.
        EXPECT_EQ(Rules::priceEnabled(product(ProductKey::WAND_FULL_SET), true, held), c.fullSet);
        EXPECT_EQ(Rules::priceEnabled(product(ProductKey::WAND_MAX_PLUS_1), true, held), c.wandMax);
        EXPECT_EQ(Rules::priceEnabled(product(ProductKey::PIECE_200), false, held), c.piecePack);
    }
}

TEST_F(WandShopRulesTest, TheVideoWantsAMissingWandAReadyAdAndNoMembership) {
    const struct {
        int brush, brushMax, membership;
        bool adReady;
        bool asks, enabled;
    } cases[] = {
        {3, 5, 0, true, true, true},   {3, 5, 0, false, true, false}, {5, 5, 0, true, false, false},
        {6, 5, 0, true, false, false}, {3, 5, 1, true, true, false},  {0, 5, 0, true, true, true},
    };
    for (const auto& c : cases) {
        const Rules::WandFacts held = facts(c.brush, c.brushMax, c.membership);
        // Asking for an ad depends on a missing wand alone, so 3 of 5 with membership still asks;
        // membership blocks only the button.
        EXPECT_EQ(Rules::watchNeedsAd(held), c.asks) << c.brush << "/" << c.brushMax;
        EXPECT_EQ(Rules::watchEnabled(held, c.adReady), c.enabled) << c.brush << "/" << c.brushMax;
    }
}

TEST_F(WandShopRulesTest, WandRowOfTheMaximumCard) {
    const struct {
        int brushMax;
        std::vector<int> xs;
        int step;
        bool package;
    } cases[] = {
        {5, {-177, -115, -53, 9, 71}, 62, true},
        {6, {-177, -127, -77, -27, 23, 73}, 50, true},
        {7, {-177, -121, -65, -9, 47, 103, 159}, 56, false},
        {10, {-177, -140, -103, -66, -29, 8, 45, 82, 119, 156}, 37, false},
        {1, {-177}, 0, true},
        {0, {}, 0, true},
    };
    for (const auto& c : cases) {
        // Wands start at -177 and follow at an even step: ten end at -177 + 9 * 37 = 156. The
        // package flag holds at six wands and drops at seven. One wand has no gap to divide, so
        // its step is 0.
        const Rules::WandRow row = Rules::wandRow(c.brushMax);
        EXPECT_EQ(row.xs, c.xs) << c.brushMax;
        EXPECT_EQ(row.step, c.step) << c.brushMax;
        EXPECT_EQ(row.package, c.package) << c.brushMax;
    }
}

TEST_F(WandShopRulesTest, CardsAndTheirButtonLine) {
    const std::vector<Rules::CardSlot> wands = Rules::wandShopSlots();
    ASSERT_EQ(wands.size(), 3u);
    EXPECT_EQ(wands[2].layout, Rules::kWideCard);
    EXPECT_EQ(wands[2].x, -4);
    EXPECT_EQ(wands[2].y, -123);
    const std::vector<Rules::CardSlot> pieces = Rules::pieceShopSlots();
    ASSERT_EQ(pieces.size(), 4u);
    for (const Rules::CardSlot& slot : pieces) EXPECT_EQ(slot.layout, Rules::kSquareCard);
    EXPECT_EQ(pieces[3].x, 123);
    EXPECT_EQ(pieces[3].y, -123);

    EXPECT_EQ(Rules::cardSize(1).width, 240);
    EXPECT_EQ(Rules::cardSize(1).height, 245);
    EXPECT_EQ(Rules::cardSize(2).width, 492);
    EXPECT_EQ(Rules::cardSize(2).height, 240);
    EXPECT_EQ(Rules::buttonY(245), -90);
    EXPECT_EQ(Rules::buttonY(240), -88);
}

}  // namespace
