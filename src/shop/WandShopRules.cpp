/*
 * Works out places and button states for the shop cards from plain values, touching no node and no
 * player object. buttonsFor says which buttons a card has, while priceEnabled and watchEnabled say
 * whether they can be pressed.
 */
#include "shop/WandShopRules.h"

#include "core/PaymentInfo.h"
#include "core/ProductCategory.h"
#include "core/ProductKey.h"

namespace {
const int kSingleGoldX = -57;
const int kPairGoldX = -49;
const int kPairRightX = 53;
// The full set waits until at least four wands are missing.
const int kFullSetRoom = 4;
const int kShortRowMax = 6;
const int kShortRowWidth = 250;
const int kLongRowWidth = 340;
}  // namespace

// The order counts: UserBuyPopup puts product i into slot i, so the third wand product gets the
// wide card.
std::vector<WandShopRules::CardSlot> WandShopRules::wandShopSlots() {
    return {{kSquareCard, -130, 132}, {kSquareCard, 123, 132}, {kWideCard, -4, -123}};
}

std::vector<WandShopRules::CardSlot> WandShopRules::pieceShopSlots() {
    return {{kSquareCard, -130, 132},
            {kSquareCard, 123, 132},
            {kSquareCard, -130, -123},
            {kSquareCard, 123, -123}};
}

WandShopRules::CardSize WandShopRules::cardSize(int layout) {
    if (layout == kWideCard) return {492, 240};
    return {240, 245};
}

int WandShopRules::buttonY(int cardHeight) {
    // The division drops the half: a height of 245 gives -122 + 32 = -90.
    return -(cardHeight / 2) + kButtonAboveBottom;
}

bool WandShopRules::isSingleWand(const PaymentInfo& product) {
    return product.productKey == ProductKey::WAND_1;
}

WandShopRules::ButtonSet WandShopRules::buttonsFor(const PaymentInfo& product) {
    const bool single = isSingleWand(product);
    const bool both = product.goldPrice >= 1 && product.priceUsd > 0;
    const bool pair = single || both;
    ButtonSet set;
    set.gold = product.goldPrice >= 1;
    set.money = product.priceUsd > 0;
    set.watch = single;
    // A lone price stands in the middle at 0; gold and money together stand at -49 and 53.
    set.goldX = single ? kSingleGoldX : (pair ? kPairGoldX : 0);
    set.moneyX = pair ? kPairRightX : 0;
    set.watchX = pair ? kPairRightX : 0;
    return set;
}

bool WandShopRules::priceEnabled(const PaymentInfo& product, bool moneyButton, const WandFacts& facts) {
    const bool unlimited = facts.membershipType > 0;
    if (product.category == PRODUCT_WAND) {
        // With a maximum of 5, the full set can be bought at 0 or 1 wands, not at 2.
        if (product.amount >= 2) return !unlimited && facts.brush <= facts.brushMax - kFullSetRoom;
        // Wands beyond the maximum (from gifts) would be cut back to it: buying one would cost them.
        return !unlimited && facts.brush < facts.brushMax;
    }
    if (product.category == PRODUCT_WAND_MAX && moneyButton)
        return !unlimited && facts.brushMax < kTopWandMax;
    // Piece packs and the gold button of the wand maximum do not depend on wands; missing gold is
    // dealt with at the click.
    return true;
}

bool WandShopRules::watchNeedsAd(const WandFacts& facts) {
    return facts.brush < facts.brushMax;
}

bool WandShopRules::watchEnabled(const WandFacts& facts, bool adReady) {
    return watchNeedsAd(facts) && adReady && facts.membershipType <= 0;
}

WandShopRules::WandRow WandShopRules::wandRow(int brushMax) {
    WandRow row;
    row.package = brushMax <= kShortRowMax;
    // The test keeps a maximum of 1 from dividing by zero. A maximum of 5 gives 250 / 4 = 62 and
    // wands at -177, -115, -53, 9 and 71; a maximum of 7 gives 340 / 6 = 56, with the last at 159.
    if (brushMax > 1) row.step = (row.package ? kShortRowWidth : kLongRowWidth) / (brushMax - 1);
    for (int i = 0; i < brushMax; ++i) row.xs.push_back(kWandRowStart + row.step * i);
    return row;
}
