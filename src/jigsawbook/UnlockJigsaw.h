#pragma once

#include <rapidjson/document.h>

#include "core/BasePopup.h"

class SpriteButton;
class TextBox;

// Unlocks one size of one jigsaw for its pieces (25, 64 or 100), asking the game server with
// "puzzle/postPuzzleUnlock". Opened by the jigsaw book's Unlock, which rebuilds its page when this
// closes. A player short of pieces gets the piece shop instead, and sees the new count after it.
class UnlockJigsaw : public BasePopup {
public:
    static UnlockJigsaw* create(int stage, int step);
    ~UnlockJigsaw() override;
    const char* typeName() const override { return "UnlockJigsaw"; }

    virtual bool initWithParams(int stage, int step);

    void onBuyHandler();
    void onUnlockRequest();
    void onPieceBuyCallback(Result result);
    void onRequestCompleted(bool ok, const rapidjson::Document& reply);

    int getStage() const { return stage; }
    int getStep() const { return step; }
    int getCost() const { return cost; }
    TextBox* getOwnedText() const { return ownedText.get(); }
    SpriteButton* getUnlockButton() const { return unlockButton.get(); }
    // An unlock is on its way and has not been answered yet.
    bool isUnlockPending() const { return unlockPending; }

protected:
    int stage = 0;
    int step = 0;
    loom::RefPtr<TextBox> ownedText;
    int cost = 0;

private:
    void buildPicture();
    void buildCost();
    void buildOwned();
    void buildUnlockButton();
    void refreshOwned();
    // Takes the reply's jigsaw record and piece count into the player's state.
    static void mergeReply(const rapidjson::Document& reply);
    bool isShowing() const { return getParent() && !isClosing(); }

    loom::RefPtr<SpriteButton> unlockButton;
    bool unlockPending = false;
    bool shopOpen = false;
};
