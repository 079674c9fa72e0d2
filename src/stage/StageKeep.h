#pragma once

#include "core/BasePopup.h"

// Warns that leaving now loses the jigsaw pieces found on the board, with their number, and
// offers to keep playing. Answers through its Result: confirmed when the player keeps playing,
// cleared for the close button and the back key. Opened by the stage scene before a quit or a
// give-up when pieces were found; the scene's callback decides what follows.
class StageKeep : public BasePopup {
public:
    static constexpr int kWidth = 587;
    static constexpr int kHeight = 485;

    static StageKeep* create(int pieceCount);
    ~StageKeep() override;
    const char* typeName() const override { return "StageKeep"; }

    virtual bool initWithParams(int pieceCount);
    // The result reaches the opener only while the card is on the scene the game manager shows.
    void onClose() override;

    void onKeepGoing();

private:
    void addArt(int pieceCount);
    bool addButtons();
};
