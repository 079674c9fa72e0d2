#include "stage/StageTutorial.h"

#include <algorithm>

#include "core/GameConfig.h"
#include "core/GameManager.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/events/EventDispatcher.h"
#include "stage/BoardInfo.h"
#include "stage/BoardItem.h"
#include "stage/BoardMain.h"
#include "stage/BoardState.h"
#include "stage/ClueType.h"
#include "stage/StageInfo.h"
#include "stage/TutorialPopupClearing.h"
#include "stage/TutorialType.h"

namespace {

void announce(const char* eventName) {
    loom::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(eventName, nullptr);
}

}  // namespace

StageTutorial* StageTutorial::create(const std::vector<int>& pageList) {
    auto* tutorial = new (std::nothrow) StageTutorial();
    return loom::finishCreate(tutorial, tutorial && tutorial->initWithParams(pageList));
}

bool StageTutorial::initWithParams(const std::vector<int>& pageList) {
    if (!BaseTutorial::initWithParams(true)) return false;
    if (StageInfo* info = GameManager::stageInfo.get()) {
        stage = info->stage;
        step = info->step;
    }
    // A page this stage and step do not have would wait for ever: it is left out.
    for (int number : pageList)
        if (StageTutorialScript::hasPage(stage, step, number)) pages.push_back(number);
    if (pages.empty()) return false;
    page = pages.front();
    pages.erase(pages.begin());
    listenForEvent("update_board_item", [this](loom::CustomEvent*) { onUpdateCheck(); });
    listenForEvent("update_resize", [this](loom::CustomEvent*) { onTutorialUpdate(); });
    onTutorialUpdate();
    // Every page was done already: nothing is left to show.
    return !closed;
}

void StageTutorial::onTutorialUpdate() {
    if (closed) return;
    BaseTutorial::onTutorialUpdate();
    // A page is built again for every new screen size; only its first build is its arrival.
    const bool arriving = builtPage != page;
    builtPage = page;
    const StageTutorialScript::Page built =
        StageTutorialScript::pageFor(stage, step, page, TutorialScreen::current());
    moveOn = built.moveOn;
    callback = nullptr;
    if (!built.drawn) return;

    const auto addMessage = [this, &built] {
        addMessageBox(TUTORIAL_STAGE, built.textKey, built.boxStyle, built.align, false, built.offsetY,
                      built.tapIcon);
    };
    if (built.messageFirst) addMessage();
    addBackGround(built.holes, built.arrow, built.points, true);
    if (!built.messageFirst) addMessage();
    if (moveOn == StageTutorialScript::MOVE_ON_TOUCH) callback = [this] { onCallbackHandler(); };
    if (moveOn == StageTutorialScript::MOVE_ON_MODE_CHANGE) listenForModeChange();
    showHint(BoardMain::m_Self, built);
    cells = built.cells;
    cellCheckBlocked = built.cellCheckBlocked;
    if (cells.empty()) return;
    // Popups go so that the cells can be reached; one opened since (the quit card of the back
    // key) is the player's own and stays when the screen turns.
    if (arriving) TutorialPopupClearing::removeAll();
    // The cells may be finished already.
    onUpdateCheck();
}

void StageTutorial::showHint(BoardMain* board, const StageTutorialScript::Page& built) {
    if (built.hint == StageTutorialScript::HINT_NONE) return;
    hintsShown = true;
    if (!board || built.hint == StageTutorialScript::HINT_FLAG_ONLY) return;
    const int clueType = built.hint == StageTutorialScript::HINT_ROW ? CLUE_ROW : CLUE_COLUMN;
    if (BoardInfo* clue = board->getClue(clueType, built.hintLine)) clue->onHint(false, false);
}

void StageTutorial::switchOffHints() {
    if (BoardMain* board = BoardMain::m_Self)
        for (const auto& clue : board->getClues()) clue->offHint();
}

// One listener for the overlay's life: a page rebuilt for a new screen size must not move on twice.
void StageTutorial::listenForModeChange() {
    if (modeListening) return;
    modeListening = true;
    listenForEvent("mode_change", [this](loom::CustomEvent*) {
        if (moveOn == StageTutorialScript::MOVE_ON_MODE_CHANGE) onCallbackHandler();
    });
}

void StageTutorial::onUpdateCheck() {
    BoardMain* board = BoardMain::m_Self;
    if (closed || !board) return;
    const auto isFinished = [board](int index) {
        BoardItem* cell = board->getCell(index);
        return cell && cell->checkFinish();
    };
    const int cellCount = static_cast<int>(board->getCells().size());
    const bool pieceFound =
        StageTutorialScript::waitsForPiece(stage, step, page) && isFinished(StageTutorialScript::kPieceCell);
    const bool cellsDone = StageTutorialScript::cellsFinished(cells, cellCount, isFinished);
    if (StageTutorialScript::movesOnByBoard(cellCheckBlocked, !cells.empty(), cellsDone, pieceFound))
        onCallbackHandler();
}

void StageTutorial::onCallbackHandler() {
    if (closed) return;
    // The page may take the overlay off the scene.
    loom::RefPtr<StageTutorial> keepAlive(this);
    if (hintsShown) switchOffHints();
    if (pages.empty()) {
        close();
        return;
    }
    page = pages.front();
    pages.erase(pages.begin());
    cells.clear();
    cellCheckBlocked = false;
    onTutorialUpdate();
}

void StageTutorial::close() {
    closed = true;
    callback = nullptr;
    active = false;
    GameConfig::m_IsTutorial = false;
    announce("tutorial_close");
    // An overlay not yet shown has nothing to take away (and must not take another one).
    if (!getParent()) return;
    GameManager::getInstance()->removeTutorial();
    if (getParent()) removeFromParent();
}
