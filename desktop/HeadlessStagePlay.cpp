#include "desktop/HeadlessStagePlay.h"

#include "core/GameConfig.h"
#include "core/GameManager.h"
#include "desktop/PlayerEyes.h"
#include "engine/Engine.h"
#include "foundation/ButtonGroup.h"
#include "foundation/SelectButton.h"
#include "stage/BoardItem.h"
#include "stage/BoardMetrics.h"
#include "stage/BoardState.h"
#include "stage/GamePanel.h"
#include "stage/ItemTutorial.h"
#include "stage/StageInfo.h"
#include "stage/StageLayout.h"
#include "stage/StageMain.h"
#include "stage/StageTutorial.h"
#include "stage/StageTutorialScript.h"
#include "stage/TogglePanel.h"

namespace {

const char* const kItemNames[] = {"potion", "row broom", "column broom", "stone", "random view"};

const char* itemName(int kind) {
    return kind >= 1 && kind <= 5 ? kItemNames[kind - 1] : "item";
}

// The HUD's fill (1) or mark (2) button of the running stage scene.
SelectButton* modeButton(int index) {
    auto* stage = PlayerEyes::mainLayer<StageMain>();
    TogglePanel* toggle = stage && stage->getPanel() ? stage->getPanel()->getTogglePanel() : nullptr;
    ButtonGroup* group = toggle ? toggle->getModeGroup() : nullptr;
    if (!group || index < 1 || index > static_cast<int>(group->getButtons().size())) return nullptr;
    return group->getButtons()[index - 1].get();
}

}  // namespace

bool HeadlessStagePlay::act(double now) {
    auto* stage = PlayerEyes::mainLayer<StageMain>();
    BoardMain* board = stage ? stage->getBoard() : nullptr;
    if (!board || board->isStepCompleted()) return false;
    BaseTutorial* tutorial = PlayerEyes::tutorial();
    if (auto* itemPage = dynamic_cast<ItemTutorial*>(tutorial); itemPage && !itemPage->isClosed())
        return followItemTutorial(itemPage, now);
    if (board->getBoardState() == BOARD_ITEM_AIMING) return useSelectedItem(board);
    if (board->getBoardState() != BOARD_PAINTING) return false;
    if (board != plannedBoard_.get()) planStrokes(board);
    // The strokes wait while a page is up: the shade would swallow those outside its holes.
    if (auto* page = dynamic_cast<StageTutorial*>(tutorial); page && !page->isClosed())
        if (followTutorial(board, page, now)) return true;
    // A page had the player try the mark mode; the strokes paint.
    if (backToFill_) {
        backToFill_ = false;
        if (SelectButton* fill = modeButton(1)) {
            finger_.tap(fill);
            return true;
        }
    }
    return paintNextStroke(board);
}

loom::Vec2 HeadlessStagePlay::cellPoint(BoardMain* board, int column, int row) const {
    return board->getRoot()->convertToWorldSpace(
        BoardMetrics::cellCentre(column, row, GameConfig::m_CellSize));
}

// One stroke along each run of the step's filled cells, row by row.
void HeadlessStagePlay::planStrokes(BoardMain* board) {
    plannedBoard_ = board;
    strokes_.clear();
    const StageInfo* info = GameManager::stageInfo.get();
    if (!info) return;
    const int half = info->half;
    for (int row = 0; row < half; ++row)
        for (int column = 0; column < half;) {
            if (info->getInfo(row * half + column) != "1") {
                ++column;
                continue;
            }
            std::vector<loom::Vec2> stroke;
            while (column < half && info->getInfo(row * half + column) == "1")
                stroke.push_back(cellPoint(board, column++, row));
            strokes_.push_back(stroke);
        }
    ++stepsPainted_;
    strokesPlanned_ = strokes_.size();
    const std::string letter = StageLayout::stepLetter(info->step);
    const std::string size = std::to_string(half);
    tell_.say("The player paints step " + letter + " of stage " + std::to_string(info->stage) + " (" + size +
                  " x " + size + "): " + std::to_string(strokes_.size()) + " strokes.",
              "board-step-" + letter);
}

// Once the planned strokes are spent, any cell still to paint (a stroke a page swallowed) gets a
// tap of its own.
bool HeadlessStagePlay::paintNextStroke(BoardMain* board) {
    // Halfway through the first step painted: the board mid-play.
    if (!shownMidPlay_ && strokesPlanned_ > 1 && strokes_.size() <= strokesPlanned_ / 2) {
        shownMidPlay_ = true;
        tell_.say("The board halfway through its first step.", "board-mid-play");
    }
    if (!strokes_.empty()) {
        finger_.stroke(strokes_.front(), kFramesPerCell);
        strokes_.erase(strokes_.begin());
    } else {
        int index = 0;
        if (!cellToPaint(board, &index)) return false;
        finger_.tapAt(cellPoint(board, index % board->columns, index / board->columns));
    }
    finger_.rest(kFramesBetweenStrokes);
    return true;
}

// One tap on the first cell the page still waits for, on the clue corner (a touch the board
// ignores) when the page moves on at any touch, or on the mark button when the page asks for it.
// False when the page waits for nothing the player can tap.
bool HeadlessStagePlay::followTutorial(BoardMain* board, StageTutorial* tutorial, double now) {
    if (tutorial->getMoveOn() == StageTutorialScript::MOVE_ON_MODE_CHANGE) {
        SelectButton* mark = modeButton(2);
        if (!mark) return false;
        finger_.tap(mark);
        backToFill_ = true;
        return true;
    }
    if (!tutorial->cellCheckBlocked)
        for (int index : tutorial->cells) {
            BoardItem* cell = board->getCell(index);
            if (!cell || cell->finished) continue;
            finger_.tapAt(cellPoint(board, index % board->columns, index / board->columns));
            return true;
        }
    if (!tutorial->callback) return false;
    if (now - lastTutorialTap_ < kSecondsBetweenTutorialTaps) return true;
    lastTutorialTap_ = now;
    finger_.tapAt(cellPoint(board, -1, -1));
    return true;
}

// The page's hole is over the item's button: the player taps it, once a second until the item is
// picked.
bool HeadlessStagePlay::followItemTutorial(ItemTutorial* tutorial, double now) {
    if (tutorial->holes.empty() || now - lastTutorialTap_ < kSecondsBetweenTutorialTaps) return false;
    lastTutorialTap_ = now;
    tell_.say(
        std::string("The player taps the ") + itemName(tutorial->item) + " the item tutorial points at.",
        "item-tutorial-" + std::to_string(tutorial->item));
    finger_.tapAt(PlayerEyes::holeCentre(tutorial->holes.front()));
    return true;
}

bool HeadlessStagePlay::cellToPaint(BoardMain* board, int* index) const {
    const StageInfo* info = GameManager::stageInfo.get();
    if (!info) return false;
    const int count = board->columns * board->rows;
    for (int k = 0; k < count; ++k) {
        BoardItem* cell = board->getCell(k);
        if (cell && !cell->finished && info->getInfo(k) == "1") {
            *index = k;
            return true;
        }
    }
    return false;
}

// A picked item goes on a cell still to paint: that cell, its row, its column or its block then
// has something for the item to open.
bool HeadlessStagePlay::useSelectedItem(BoardMain* board) {
    int index = 0;
    if (!cellToPaint(board, &index)) return false;
    const int column = index % board->columns;
    const int row = index / board->columns;
    tell_.say(std::string("The player uses the ") + itemName(board->selectedItem) + " on cell (" +
                  std::to_string(column) + ", " + std::to_string(row) + ").",
              "item-use-" + std::to_string(board->selectedItem));
    finger_.tapAt(cellPoint(board, column, row));
    return true;
}
