/*
 * Turns a stage, step, page number and screen into a Page that says where the holes go, which
 * message shows and what moves the tutorial on. pageFor picks the builder of the stage; most pages
 * start in boardPage and pass through waitForCells or waitForTouch, which set how they end. A
 * combination without a page yields a default Page, which hasPage reports as absent. Nothing is
 * stored here, so StageTutorial can ask for the same page again whenever the screen changes. The
 * last two functions decide from the state of the board whether to move on.
 */
#include "stage/StageTutorialScript.h"

#include "stage/HudLayout.h"

namespace {

using Page = StageTutorialScript::Page;

// `top` is the upper edge and y grows upwards: row 0 of the small board has its top at cy + 64,
// row 1 at cy - 16, 80 lower.
loom::Rect hole(int x, int top, int width, int height) {
    return loom::Rect(static_cast<float>(x), static_cast<float>(top), static_cast<float>(width),
                      static_cast<float>(height));
}

loom::Vec2 at(int x, int y) {
    return loom::Vec2(static_cast<float>(x), static_cast<float>(y));
}

// A page over the board, its message at the bottom and lifted by 100.
Page boardPage(const TutorialScreen& screen, const char* textKey, std::vector<loom::Rect> holes) {
    Page page;
    page.known = true;
    page.drawn = true;
    page.holes = std::move(holes);
    page.textKey = textKey;
    page.boxStyle = StageTutorialScript::boxStyle(screen);
    page.align = ALIGN_BOTTOM_CENTER;
    page.offsetY = 100;
    return page;
}

// Cells are counted row by row from 0, and so are hint lines: on the 3 x 3 board, column 2 is
// cells 2, 5 and 8.
Page waitForCells(Page page, std::vector<int> cells, StageTutorialScript::Hint hint, int line) {
    page.moveOn = StageTutorialScript::MOVE_ON_CELLS;
    page.cells = std::move(cells);
    page.hint = hint;
    page.hintLine = line;
    return page;
}

Page waitForTouch(Page page) {
    page.moveOn = StageTutorialScript::MOVE_ON_TOUCH;
    page.tapIcon = true;
    return page;
}

// Row 1 of the step: its clue and first cell, and its last cell.
std::vector<loom::Rect> secondRowEnds(const loom::Vec2& centre) {
    // The clues take 150 and each cell 80, so the first hole is 150 + 80 = 230 wide and ends at cx
    // + 16. The second starts at cx + 96, which leaves the middle cell, 4, shaded.
    const int cx = static_cast<int>(centre.x), cy = static_cast<int>(centre.y);
    return {hole(cx - 214, cy - 16, 230, 80), hole(cx + 96, cy - 16, 80, 80)};
}

std::vector<loom::Rect> wholeBoard(const loom::Vec2& centre) {
    const int cx = static_cast<int>(centre.x), cy = static_cast<int>(centre.y);
    return {hole(cx - 214, cy + 214, 390, 390)};
}

Page firstStage(int step, int number, const TutorialScreen& screen) {
    const loom::Vec2 centre = StageTutorialScript::boardCentre(screen);
    const int cx = static_cast<int>(centre.x), cy = static_cast<int>(centre.y);
    using S = StageTutorialScript;
    // The hole spans the row's clues and its three cells: 150 + 3 * 80 = 390.
    if (step == 1 && number == 1)
        return waitForCells(boardPage(screen, "tutorial_txt_step0201", {hole(cx - 214, cy + 64, 390, 80)}),
                            {0, 1, 2}, S::HINT_ROW, 0);
    if (step == 1 && number == 2)
        return waitForCells(boardPage(screen, "tutorial_txt_step0202", {hole(cx + 96, cy + 214, 80, 390)}),
                            {2, 5, 8}, S::HINT_COLUMN, 2);
    if (step == 1 && number == 3) {
        Page page = waitForTouch(boardPage(screen, "tutorial_txt_step0203", wholeBoard(centre)));
        // These cells never move the page on, because the blocked check leaves that to the touch.
        // A list that is not empty still makes StageTutorial remove popups when the page arrives.
        page.cells = {0, 8};
        page.cellCheckBlocked = true;
        // Lights no new clue but marks hints as shown, so leaving the page switches off those
        // still lit.
        page.hint = S::HINT_FLAG_ONLY;
        return page;
    }
    if (step == 2 && number == 1)
        return waitForCells(boardPage(screen, "tutorial_txt_step0204", secondRowEnds(centre)), {3, 5},
                            S::HINT_ROW, 1);
    if (step == 2 && number == 2)
        return waitForTouch(boardPage(screen, "tutorial_txt_step0205", wholeBoard(centre)));
    if (step == 3 && number == 1)
        return waitForCells(boardPage(screen, "tutorial_txt_step0206", secondRowEnds(centre)), {3, 5},
                            S::HINT_ROW, 1);
    // The step preview in the clue corner.
    if (step == 4 && number == 1)
        return waitForTouch(boardPage(screen, "tutorial_txt_step0207", {hole(cx - 310, cy + 323, 120, 120)}));
    return Page();
}

// The marbles, then the mode toggle, both on the HUD.
Page secondStage(int step, int number, const TutorialScreen& screen) {
    if (number != 1) return Page();
    const int w = screen.width, h = screen.height;
    const int edge = HudLayout::landscapeEdge(w, screen.sideInset);
    if (step == 1) {
        const loom::Rect marbles = screen.landscape ? hole(edge + 5, h - 10, 330, 200)
                                                    : hole(5, h - screen.topInset, w - 10, 110);
        Page page = waitForTouch(boardPage(screen, "tutorial_txt_step0401", {marbles}));
        // Replaces the bottom placement and the lift of 100 that boardPage set.
        page.align = ALIGN_MIDDLE_CENTER;
        page.offsetY = 0;
        return page;
    }
    if (step != 2) return Page();
    Page page = boardPage(screen, "tutorial_txt_step0403", {});
    // Spare height over 1100, in quarters: a height of 1300 gives 50, so the portrait hole has its
    // top at 253, or 353 above a bottom banner.
    const int margin = (h - 1100) / 4;
    if (screen.landscape) {
        page.holes = {hole(edge + 125, h - 220, 95, 95)};
        // The arrow points at the middle of the 95 wide hole, 10 above its top edge; the portrait
        // branch keeps the same offsets.
        page.points = {at(edge + 172, h - 210)};
    } else {
        const int room = screen.bottomBanner ? 100 : 0;
        page.holes = {hole(w / 2 - 47, margin + 203 + room, 95, 95)};
        page.points = {at(w / 2, margin + 213 + room)};
    }
    page.arrow = ARROW_DOWN;
    page.align = ALIGN_MIDDLE_CENTER;
    page.offsetY = 0;
    // Makes StageTutorial add the message before the shading instead of after it.
    page.messageFirst = true;
    page.moveOn = StageTutorialScript::MOVE_ON_MODE_CHANGE;
    return page;
}

// First an invisible page that waits for the piece, then the page that explains it.
Page jigsawStage(int step, int number, const TutorialScreen& screen) {
    if (step != 1) return Page();
    if (number == 1) {
        // Not made by boardPage, so `drawn` stays unset and StageTutorial stops before adding any
        // shading or touch callback. Only the board check can then move the page on, through
        // waitsForPiece.
        Page page;
        page.known = true;
        page.moveOn = StageTutorialScript::MOVE_ON_PIECE;
        return page;
    }
    if (number != 2) return Page();
    const loom::Vec2 centre = StageTutorialScript::boardCentre(screen);
    const int cx = static_cast<int>(centre.x), cy = static_cast<int>(centre.y);
    return waitForTouch(boardPage(screen, "tutorial_txt_step0501", {hole(cx - 294, cy + 294, 550, 550)}));
}

}  // namespace

StageTutorialScript::Page StageTutorialScript::pageFor(int stage, int step, int page,
                                                       const TutorialScreen& screen) {
    switch (stage) {
        case 1:
            return firstStage(step, page, screen);
        case 2:
            return secondStage(step, page, screen);
        case kPieceStage:
            return jigsawStage(step, page, screen);
        default:
            return Page();
    }
}

bool StageTutorialScript::hasPage(int stage, int step, int page) {
    // A default screen is enough because `known` depends on stage, step and page alone. A builder
    // that made it depend on the screen would break this check.
    return pageFor(stage, step, page, TutorialScreen()).known;
}

bool StageTutorialScript::waitsForPiece(int stage, int step, int page) {
    // Must name the same page as the MOVE_ON_PIECE one in jigsawStage, or that page would never
    // move on.
    return stage == kPieceStage && step == 1 && page == 1;
}

loom::Vec2 StageTutorialScript::boardCentre(const TutorialScreen& screen) {
    const int w = screen.width, h = screen.height;
    // Multiplying before dividing keeps the whole-number result close: a width of 1920 gives 1274.
    // In portrait, a height of 1300 gives 638, or 768 with a bottom banner.
    if (screen.landscape) return at(w * 730 / 1100, h / 2);
    return at(w / 2, h * (screen.bottomBanner ? 650 : 540) / 1100);
}

int StageTutorialScript::boxStyle(const TutorialScreen& screen) {
    return screen.landscape ? 3 : 2;
}

bool StageTutorialScript::cellsFinished(const std::vector<int>& cells, int cellCount,
                                        const std::function<bool(int)>& isFinished) {
    for (int index : cells) {
        // An index outside the board is skipped rather than waited for, so an empty list, or one
        // with no valid index, counts as finished.
        if (index < 0 || index >= cellCount) continue;
        // Without a check function a cell counts as unfinished; calling an empty std::function
        // would throw.
        if (!isFinished || !isFinished(index)) return false;
    }
    return true;
}

bool StageTutorialScript::movesOnByBoard(bool cellCheckBlocked, bool hasCells, bool cellsDone,
                                         bool pieceFound) {
    // The block wins over a found piece too. `hasCells` matters because cellsFinished is true for
    // an empty list, which would end the piece page at the first board update.
    if (cellCheckBlocked) return false;
    return (hasCells && cellsDone) || pieceFound;
}
