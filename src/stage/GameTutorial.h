#pragma once

#include <vector>

#include "stage/BaseTutorial.h"

// The game tutorial: pages (`GameTutorialId`) that point at controls outside the board — the first
// stage pots and the jigsaw-book button on the episode map, the Play button of the first
// stage-start card, the jigsaw book. A touch in a hole reaches the control and moves the page on;
// after the last page the overlay closes and announces "tutorial_close". The map and the
// stage-start card make it through their hooks; `open` makes and shows it in one call, for the
// jigsaw book.
class GameTutorial : public BaseTutorial {
public:
    // Null when none of the ids is a page of the tutorial.
    static GameTutorial* create(const std::vector<int>& ids);
    // Creates the tutorial and puts it on the running scene through the game manager; null (and
    // nothing shown) when it cannot be made.
    static GameTutorial* open(const std::vector<int>& ids);
    const char* typeName() const override { return "GameTutorial"; }

    // Rebuilds the current page for the screen as it is now.
    void onTutorialUpdate() override;
    virtual bool initWithParams(const std::vector<int>& ids);

    // Moves to the next page, or closes after the last.
    void onCallbackHandler();

    bool isClosed() const { return closed; }

    // The current `GameTutorialId`.
    int page = 0;
    // Ids still to come after the current one.
    std::vector<int> pages;

protected:
    GameTutorial() = default;
    using BaseTutorial::initWithParams;

private:
    void close();

    bool closed = false;
};
