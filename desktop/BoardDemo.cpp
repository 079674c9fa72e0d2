/*
 * Plays one stage without a person: it loads the stage, lays out a real board for each of the four
 * steps and feeds strokes into the engine's touch input. Progress comes back through the
 * stage_completed and update_paint events, which two listeners count. The stage info is shared: it
 * is put in GameManager::stageInfo before the first board is made and taken out at the end. The
 * demo moves time on only by stepping the director, so each wait is a number of frames.
 */
#include "desktop/BoardDemo.h"

#include <string>
#include <vector>

#include "core/GameConfig.h"
#include "core/GameManager.h"
#include "engine/Engine.h"
#include "foundation/LanguageManager.h"
#include "stage/BoardMain.h"
#include "stage/BoardMetrics.h"
#include "stage/StageInfo.h"

namespace {

const char* const kStepNames[] = {"A", "B", "C", "D"};

// Each frame counts as 1/60 s whatever the real time, so the demo runs as fast as the machine
// allows.
void runFrames(int count) {
    for (int i = 0; i < count; ++i) loom::Director::getInstance()->mainLoop(1.0 / 60);
}

// The finger on a cell's centre, in design points.
loom::Vec2 cellPoint(const BoardMain* board, int column, int row) {
    return board->getRoot()->convertToWorldSpace(BoardMetrics::cellCentre(column, row, GameConfig::m_CellSize));
}

// One stroke along each run of filled cells of every row.
int paintRuns(BoardMain* board, const StageInfo* info) {
    loom::TouchInput* input = loom::Director::getInstance()->getTouchInput();
    const int half = info->half;
    int strokes = 0;
    // The inner loop has no step of its own: the empty-cell branch or the stroke moves the column
    // on. A row 11011 gives two strokes, over columns 0-1 and 3-4.
    for (int row = 0; row < half; ++row)
        for (int column = 0; column < half;) {
            if (info->getInfo(row * half + column) != "1") {
                ++column;
                continue;
            }
            input->began(0, cellPoint(board, column, row));
            while (column < half && info->getInfo(row * half + column) == "1")
                input->moved(0, cellPoint(board, column++, row));
            // The column already stands past the run, so the finger lifts one cell back, on the
            // last filled one.
            input->ended(0, cellPoint(board, column - 1, row));
            ++strokes;
            runFrames(2);
        }
    return strokes;
}

// The text must hold at least side x side characters, row after row.
void printPicture(const std::string& cells, int side, std::ostream& out) {
    for (int row = 0; row < side; ++row) {
        out << "    ";
        for (int column = 0; column < side; ++column) out << (cells[row * side + column] == '1' ? "##" : " .");
        out << "\n";
    }
}

}  // namespace

bool BoardDemo::play(int stage, std::ostream& out) {
    LanguageManager::getInstace()->init("en");
    GameConfig* config = GameConfig::getInstance();
    config->setStageJson();
    const StageListInfo row = config->getStageInfo(stage);
    loom::RefPtr<StageInfo> info(StageInfo::create(stage, row.definition, 1, 0));
    if (!info || !info->isPlayable()) {
        out << "Stage " << stage << " could not be read from the asset pack.\n";
        return false;
    }
    GameManager::stageInfo = info;
    out << "Stage " << stage << ": a " << info->size << " x " << info->size << " picture in four steps of "
        << info->half << " x " << info->half << ".\n";

    int completed = 0, wrongCells = 0;
    auto* dispatcher = loom::Director::getInstance()->getEventDispatcher();
    loom::RefPtr<loom::CustomListener> onComplete(
        dispatcher->addCustomListener("stage_completed", [&completed](loom::CustomEvent*) { ++completed; }));
    // A negative number in the event's data counts as a wrong cell; an event without data is
    // passed over.
    loom::RefPtr<loom::CustomListener> onPaint(dispatcher->addCustomListener("update_paint", [&wrongCells](loom::CustomEvent* e) {
        if (e->getUserData() && *static_cast<int*>(e->getUserData()) < 0) ++wrongCells;
    }));

    for (int step = 1; step <= 4; ++step) {
        if (step > 1) info->onUpdateStep(step);
        loom::Scene* scene = loom::Scene::create();
        loom::Director::getInstance()->replaceScene(scene);
        runFrames(1);
        BoardMain* board = BoardMain::create(info.get(), 640, 620, BoardMetrics::kBoardSize);
        if (!board) {
            out << "  step " << kStepNames[step - 1] << ": no board could be laid out\n";
            break;
        }
        scene->addChild(board);
        // Waits out the intro before painting: its seconds times 60 frames, cut to a whole number,
        // plus 6 frames to spare.
        runFrames(int((BoardMain::kIntroMoveTime + BoardMain::kIntroPauseTime + BoardMain::kIntroFadeTime) * 60) + 6);
        // Kept to compare with the count after the strokes, so a step is reported as cleared only
        // if the event came while it was being painted.
        const int before = completed;
        const int strokes = paintRuns(board, info.get());
        out << "  step " << kStepNames[step - 1] << ": " << strokes << " strokes, "
            << (completed > before ? "cleared" : "NOT cleared") << "\n";
        std::string result;
        for (char c : info->stepResults[step - 1]) result += c == '1' ? '1' : '0';
        printPicture(result, info->half, out);
    }
    // The listeners hold references to the local counters, so they must go before this function
    // returns; the break for a missing board also comes through here.
    dispatcher->removeListener(onComplete.get());
    dispatcher->removeListener(onPaint.get());
    out << "Steps cleared: " << completed << " of 4, wrong cells: " << wrongCells << ". The answer: \"" << row.en
        << "\" (" << row.kr << ", " << row.ja << ", " << row.de << ")\n";
    printPicture(info->colorInfo, info->size, out);
    GameManager::stageInfo = nullptr;
    // Also false when a step had no board or was not cleared.
    return completed == 4;
}
