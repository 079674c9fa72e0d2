#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Types.h"
#include "stage/AlignType.h"
#include "stage/ArrowType.h"
#include "stage/TutorialScreen.h"

// The pages of the board tutorial on stages 1, 2 and 10: for each (stage, step, page) the holes
// over the board and the HUD, the message, what moves the page on, the board cells it waits for
// and the clue line whose hint it shows. Pure arithmetic on screen points of a W x H screen
// (origin bottom left, y up; a hole is (x, top y, w, h)), in whole points with halves truncated,
// so the table is tested without a screen. The holes expect a 3 x 3 step of 80-point cells whose
// top-left corner sits 64 points left of and above the board centre. Used by StageTutorial.
class StageTutorialScript {
public:
    // What moves a page on.
    enum MoveOn {
        // Every listed cell of the board is finished.
        MOVE_ON_CELLS,
        // Any touch (the page shows the tap icon).
        MOVE_ON_TOUCH,
        // The paint mode toggle is used.
        MOVE_ON_MODE_CHANGE,
        // The hidden jigsaw piece's cell is painted.
        MOVE_ON_PIECE,
    };

    // Which clue line shows its hint markers.
    enum Hint {
        HINT_NONE,
        HINT_ROW,
        HINT_COLUMN,
        // Hints are switched off when the page is left, but no new one is shown.
        HINT_FLAG_ONLY,
    };

    struct Page {
        // The (stage, step, page) is one of the tutorial's; others draw nothing.
        bool known = false;
        // An invisible page builds no shade and lets every touch through.
        bool drawn = false;
        std::vector<loom::Rect> holes;
        ArrowType arrow = ARROW_NONE;
        std::vector<loom::Vec2> points;
        std::string textKey;
        int boxStyle = 0;
        AlignType align = ALIGN_BOTTOM_CENTER;
        int offsetY = 0;
        bool tapIcon = false;
        // The message is built before the holes.
        bool messageFirst = false;
        MoveOn moveOn = MOVE_ON_CELLS;
        // Board cell indexes (row-major within the step) the page looks at.
        std::vector<int> cells;
        // Board changes never move the page on.
        bool cellCheckBlocked = false;
        Hint hint = HINT_NONE;
        int hintLine = 0;
    };

    // The cell under which the first jigsaw piece of the game hides on stage 10, step 1.
    static constexpr int kPieceCell = 18;
    static constexpr int kPieceStage = 10;

    static Page pageFor(int stage, int step, int page, const TutorialScreen& screen);
    static bool hasPage(int stage, int step, int page);
    // The page waits for the hidden piece's cell.
    static bool waitsForPiece(int stage, int step, int page);

    // The centre the holes are measured from: right of the HUD column in landscape, higher in
    // portrait when the banner keeps its room.
    static loom::Vec2 boardCentre(const TutorialScreen& screen);
    static int boxStyle(const TutorialScreen& screen);

    // Every listed cell that lies on a board of `cellCount` cells is finished; indexes beyond the
    // board are skipped.
    static bool cellsFinished(const std::vector<int>& cells, int cellCount,
                              const std::function<bool(int)>& isFinished);
    // Whether a board change moves the page on: never while the check is blocked; otherwise when the
    // page waits for cells and all of them are finished, or when the hidden piece was found.
    static bool movesOnByBoard(bool cellCheckBlocked, bool hasCells, bool cellsDone, bool pieceFound);
};
