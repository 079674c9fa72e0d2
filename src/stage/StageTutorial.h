#pragma once

#include <vector>

#include "stage/BaseTutorial.h"
#include "stage/StageTutorialScript.h"

class BoardMain;

// The board tutorial of stages 1, 2 and 10: page after page it shades the screen with holes over
// the clues and cells to paint, the step preview, the marbles or the mode toggle, and moves on when
// the board has the cells it asked for, at any touch, when the mode toggle is used, or (on stage
// 10) once the hidden jigsaw piece is painted. After its last page it closes and announces
// "tutorial_close". The board opens it when its intro ends, with the pages of its stage and step.
class StageTutorial : public BaseTutorial {
public:
    // Null when none of the pages belongs to the stage info's stage and step, or when every page
    // was already done before the overlay could be shown.
    static StageTutorial* create(const std::vector<int>& pages);
    const char* typeName() const override { return "StageTutorial"; }

    // Rebuilds the current page for the screen as it is now.
    void onTutorialUpdate() override;
    virtual bool initWithParams(const std::vector<int>& pageList);

    // Moves to the next page, or closes after the last.
    void onCallbackHandler();
    // A board cell changed: moves on when the page's cells, or the hidden piece, are finished.
    void onUpdateCheck();

    bool isClosed() const { return closed; }
    // What moves the current page on.
    StageTutorialScript::MoveOn getMoveOn() const { return moveOn; }

    int stage = 0;
    int step = 0;
    int page = 0;
    // Pages still to come after the current one.
    std::vector<int> pages;
    // Board cells of the current page.
    std::vector<int> cells;
    bool hintsShown = false;
    bool cellCheckBlocked = false;

protected:
    StageTutorial() = default;
    using BaseTutorial::initWithParams;

private:
    void showHint(BoardMain* board, const StageTutorialScript::Page& built);
    void switchOffHints();
    void listenForModeChange();
    void close();

    StageTutorialScript::MoveOn moveOn = StageTutorialScript::MOVE_ON_CELLS;
    bool modeListening = false;
    bool closed = false;
    // The page last built; 0 before the first.
    int builtPage = 0;
};
