#include "stage/CellRules.h"

#include "stage/CellStatus.h"
#include "stage/PaintMode.h"

namespace {

CellRules::Change showing(int display, int status) {
    CellRules::Change change;
    change.applies = true;
    change.display = display;
    change.status = status;
    return change;
}

}  // namespace

CellRules::Change CellRules::decide(const Facts& cell, int mode, bool forced) {
    if (cell.finished) return {};
    // Marking a marked cell again changes nothing and tells nobody.
    if (mode == PAINT_MARK && cell.status == CELL_BLANK) return {};

    Change change;
    if (mode == PAINT_UNMARK) {
        change = showing(DISPLAY_NONE, CELL_EMPTY);
    } else if (mode == PAINT_FILL) {
        change = fill(cell, forced);
        change.finishes = change.status != CELL_EMPTY;
    } else if (mode == PAINT_MARK) {
        change = showing(DISPLAY_BLANK, CELL_BLANK);
    } else {
        return {};
    }
    change.announces = mode != PAINT_UNMARK;
    return change;
}

CellRules::Change CellRules::fill(const Facts& cell, bool forced) {
    // A fill on a cell the player marked only lifts the mark, without cost; an item never lifts.
    const bool liftsMark = !forced && cell.status == CELL_BLANK;
    if (liftsMark) return showing(DISPLAY_NONE, CELL_EMPTY);
    if (!cell.filledAnswer)
        return forced ? showing(DISPLAY_BLANK, CELL_BLANK) : showing(DISPLAY_WRONG, CELL_BLANK);
    return showing(DISPLAY_PAINTED, CELL_PAINTED);
}

std::string CellRules::squareType(int status) {
    return status == CELL_PAINTED ? "1" : "B";
}
