#pragma once

#include <string>

// How a board cell answers a fill, a mark, an unmark or an item, decided without any picture so
// that BoardItem only carries the outcome out and tests can walk every transition.
class CellRules {
public:
    // What the cell is asked to show next.
    enum Display {
        DISPLAY_NONE = -1,  // the picture goes and the cell is empty again
        DISPLAY_BLANK = 0,
        DISPLAY_PAINTED = 1,
        DISPLAY_WRONG = 2,
    };

    struct Facts {
        int status = -1;  // CellStatus
        bool filledAnswer = false;
        bool finished = false;
    };

    struct Change {
        bool applies = false;  // false: the cell stays exactly as it is
        int display = DISPLAY_NONE;
        int status = -1;  // CellStatus afterwards
        bool finishes = false;
        bool announces = false;  // "update_board_item" follows
    };

    // A fill (PAINT_FILL), mark, unmark, or an item's forced fill.
    static Change decide(const Facts& cell, int mode, bool forced);

    // "0" is an empty cell, anything else a filled one.
    static bool isFilledAnswer(const std::string& answer) { return answer != "0"; }
    // One character of a step result: "1" painted, "B" anything else.
    static std::string squareType(int status);

private:
    static Change fill(const Facts& cell, bool forced);
};
