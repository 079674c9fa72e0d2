#pragma once

#include <vector>

struct PaymentInfo;

// The rules of the wand and piece shop, apart from its nodes: where each card stands, which
// buttons a product's card carries and where, which of them the player may press given the
// wands held, the wand maximum and the unlimited-wand membership, and the row of wands on the
// "Wand Max +1" card. Read once when UserBuyPopup builds its cards.
class WandShopRules {
public:
    // Card layouts: a square card, and a wide one.
    static constexpr int kSquareCard = 1;
    static constexpr int kWideCard = 2;
    static constexpr int kButtonAboveBottom = 32;
    static constexpr int kWandRowStart = -177;
    static constexpr int kPackageX = 163;
    static constexpr int kMaxPictureX = 180;
    static constexpr int kMaxPictureY = 50;
    // A wand maximum this high cannot grow any more.
    static constexpr int kTopWandMax = 7;

    // What the player holds, as the rules read it.
    struct WandFacts {
        int brush = 0;
        int brushMax = 0;
        int membershipType = 0;  // > 0: unlimited wands
    };
    struct CardSlot {
        int layout;
        int x;
        int y;
    };
    struct CardSize {
        int width;
        int height;
    };
    // Which buttons a card shows, and their x on the card.
    struct ButtonSet {
        bool gold = false;
        bool money = false;
        bool watch = false;
        int goldX = 0;
        int moneyX = 0;
        int watchX = 0;
    };
    struct WandRow {
        std::vector<int> xs;  // the wands, left to right
        int step = 0;
        bool package = false;  // one more wand under the package; else the maximum picture
    };

    static std::vector<CardSlot> wandShopSlots();
    static std::vector<CardSlot> pieceShopSlots();
    static CardSize cardSize(int layout);
    static int buttonY(int cardHeight);

    // The "1 Wand" product: the only card with a rewarded video.
    static bool isSingleWand(const PaymentInfo& product);
    static ButtonSet buttonsFor(const PaymentInfo& product);
    // The gold or money button of the product, as the player stands when the card is built.
    static bool priceEnabled(const PaymentInfo& product, bool moneyButton, const WandFacts& facts);
    // The video is asked about only while a wand is missing; asking may start loading an ad.
    static bool watchNeedsAd(const WandFacts& facts);
    static bool watchEnabled(const WandFacts& facts, bool adReady);
    static WandRow wandRow(int brushMax);
};
