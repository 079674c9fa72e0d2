#pragma once

#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "common/RewardTable.h"
#include "core/BasePopup.h"

class SpriteButton;

// Tells the player that an in-stage item has become available and gives two of it, or hands out
// the one-time gift of 100 jigsaw pieces (ITEM_PUZZLE_PIECE). Accept reports it with
// "postItemUnlock", which the local store also answers offline, and applies the item counts of
// the answer. Opened by the map's popup sequence and by the jigsaw book.
class ItemUnlock : public BasePopup {
public:
    static constexpr int ITEM_PUZZLE_PIECE = 10;
    static constexpr int kUnlockGift = 2;
    static constexpr int kPieceGift = RewardTable::kPieceGift;
    static constexpr int kInviteGift = 4;
    static constexpr int kWidth = 456;
    static constexpr int kHeight = 543;

    static ItemUnlock* create(int item);
    virtual bool initWithParams(int item);
    const char* typeName() const override { return "ItemUnlock"; }

    // The item's picture with a count badge.
    void createItemUnlock(int count);
    // The 100-piece reward.
    void createPuzzlePieces();
    void onAcceptHandler();
    void onAcceptComplete(bool ok, const rapidjson::Document& reply);

    // The invite variant of the campaigns: two of the item, or more for inviting friends. Nothing
    // in the game opens it at present.
    void createInviteItemUnlock(int count);
    void onInviteHandler();
    void onInviteCallback();

    SpriteButton* getAcceptButton() const { return acceptButton.get(); }
    loom::Node* getRewardNode() const { return rewardNode.get(); }

    int item = 0;
    loom::RefPtr<SpriteButton> acceptButton;
    int invite = 0;
    loom::RefPtr<loom::Node> rewardNode;
    // Friends invited for a bigger gift; kept for the invite campaigns, nothing fills it.
    std::vector<std::string> invitedFriends;

protected:
    ItemUnlock() = default;

private:
    void addFrame();
    void addAcceptButton();

    bool acceptSent = false;
    bool answered = false;
};
