#pragma once

#include "stage/BaseTutorial.h"

// The item tutorial: the first time an item can be used (on its unlock stage, first step) it
// shades the HUD but for the item's button and explains the item. The button takes the touch as
// usual; using the item closes the tutorial and starts the play clock ("game_start"), which the
// board left to it. The board opens it.
class ItemTutorial : public BaseTutorial {
public:
    // Null for a kind outside 1..5.
    static ItemTutorial* create(int itemKind);
    const char* typeName() const override { return "ItemTutorial"; }

    virtual bool initWithParams(int itemKind);
    // Builds the page for the screen as it is now.
    void addItem();
    // The item was used: the game starts and the overlay goes.
    void onTutorialClose();

    bool isClosed() const { return closed; }

    int item = 0;

protected:
    ItemTutorial() = default;
    using BaseTutorial::initWithParams;

private:
    bool closed = false;
    // The page has been built once; later builds are for a new screen size.
    bool built = false;
};
