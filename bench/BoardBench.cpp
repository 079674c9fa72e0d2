// How long the board takes for one touch of a stroke across a 20 x 20 quadrant: the finger moves
// over every cell of a row (axis, outline, clue selection and the block count on each new cell).
#include <benchmark/benchmark.h>

#include <string>

#include "BenchStages.h"
#include "core/GameConfig.h"
#include "core/GameManager.h"
#include "core/UserInfo.h"
#include "engine/Engine.h"
#include "engine/events/EventDispatcher.h"
#include "engine/services/FileUtils.h"
#include "stage/BoardMain.h"
#include "stage/BoardMetrics.h"
#include "stage/BoardState.h"
#include "stage/PaintMode.h"
#include "stage/StageInfo.h"

namespace {

constexpr int kSide = 20;

// A running board past its intro, on stage 12 (no tutorial, hint or piece).
struct RunningBoard {
    RunningBoard() {
        loom::Director::reset();
        loom::FileUtils::getInstance()->setSearchPaths({GK_ASSETS_DIR});
        info = StageInfo::create(12, patternedStageDefinition(kSide), 1, 0);
        GameManager::stageInfo = info;
        scene = loom::Scene::create();
        loom::Director::getInstance()->runWithScene(scene.get());
        board = BoardMain::create(info.get(), 640, 620, BoardMetrics::kBoardSize);
        scene->addChild(board.get());
        for (int frame = 0; frame < 120; ++frame) loom::Director::getInstance()->mainLoop(1.0 / 60);
    }
    ~RunningBoard() {
        board = nullptr;
        scene = nullptr;
        GameManager::stageInfo = nullptr;
        loom::Director::reset();
    }
    loom::Vec2 cellPoint(int column, int row) const {
        return board->getRoot()->convertToWorldSpace(
            BoardMetrics::cellCentre(column, row, GameConfig::m_CellSize));
    }

    loom::RefPtr<StageInfo> info;
    loom::RefPtr<loom::Scene> scene;
    loom::RefPtr<BoardMain> board;
};

// Moves across a row and lets go off the cells, so nothing is painted and every round is alike.
void BM_BoardStrokeMovePerEvent(benchmark::State& state) {
    RunningBoard running;
    loom::TouchInput* input = loom::Director::getInstance()->getTouchInput();
    const loom::Vec2 away = running.board->getRoot()->convertToWorldSpace(loom::Vec2(-300, 300));
    int row = 0;
    for (auto _ : state) {
        input->began(0, running.cellPoint(0, row));
        for (int column = 0; column < kSide; ++column) input->moved(0, running.cellPoint(column, row));
        input->ended(0, away);
        row = (row + 1) % kSide;
        // What the frame would drop at its end.
        loom::AutoreleasePool::current().drain();
    }
    state.SetItemsProcessed(state.iterations() * (kSide + 2));
    if (running.board->getBoardState() != BOARD_PAINTING) state.SkipWithError("the board left play");
}
BENCHMARK(BM_BoardStrokeMovePerEvent)->Unit(benchmark::kMicrosecond);

// The same stroke released on the row's last cell in mark mode: marks the whole row, and the next
// round (starting on a marked cell) unmarks it again.
void BM_BoardMarkStrokeWithRelease(benchmark::State& state) {
    RunningBoard running;
    int mode = PAINT_MARK;
    loom::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("mode_change", &mode);
    loom::TouchInput* input = loom::Director::getInstance()->getTouchInput();
    for (auto _ : state) {
        input->began(0, running.cellPoint(0, 3));
        for (int column = 0; column < kSide; ++column) input->moved(0, running.cellPoint(column, 3));
        input->ended(0, running.cellPoint(kSide - 1, 3));
        loom::AutoreleasePool::current().drain();
    }
    state.SetItemsProcessed(state.iterations() * (kSide + 2));
}
BENCHMARK(BM_BoardMarkStrokeWithRelease)->Unit(benchmark::kMicrosecond);

}  // namespace
