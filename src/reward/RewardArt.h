#pragma once

// The pictures the reward popups show for what they give: the in-stage items by kind, gold,
// jigsaw pieces and unlimited wands. Used by the daily stamp cards, the gift popup and the item
// unlock notice.
class RewardArt {
public:
    static constexpr const char* kCoinPicture = "images/common/icon/icon_coin_big.png";
    static constexpr const char* kPiecePicture = "images/common/icon/icon_puzzle_big.png";
    static constexpr const char* kUnlimitedWandPicture = "images/common/item/item_wand_unlimited.png";

    // Items 1 to 5; null for any other kind.
    static const char* itemPicture(int kind);
};
