// How long the jigsaw scene takes to come up with its largest size (a hundred pieces, each baked
// once into its own render texture), to bake one piece, to lay out a full tray and to find the
// piece under a finger among a hundred.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/GameConfig.h"
#include "core/GameManager.h"
#include "core/SceneFactory.h"
#include "engine/Engine.h"
#include "engine/services/FileUtils.h"
#include "jigsaw/JigsawGrid.h"
#include "jigsaw/PiecePicker.h"
#include "jigsaw/PuzzleMain.h"
#include "jigsaw/PuzzlePiece.h"
#include "jigsaw/TrayLayout.h"

namespace {

// Needed by the benchmarks that build real scenes or pieces. The two that only compute positions
// do without it.
void prepare() {
    loom::Director::reset();
    loom::FileUtils::getInstance()->setSearchPaths({GK_ASSETS_DIR});
    GameConfig::getInstance()->setContentSize(1136, 640);
}

void BM_Jigsaw_EnterHundredPieces(benchmark::State& state) {
    prepare();
    for (auto _ : state) {
        GameManager::getInstance()->changeScene(SCENE_PUZZLE, 10, 3);
        // The frame lets the scene change take effect before the running scene is read. From the
        // second round on, the time also covers leaving the scene of the round before.
        loom::Director::getInstance()->mainLoop(1.0 / 60);
        loom::Scene* running = loom::Director::getInstance()->getRunningScene();
        auto* layer = dynamic_cast<PuzzleMain*>(running->getChildByTag(SceneFactory::kMainLayerTag));
        benchmark::DoNotOptimize(layer->getPieces().size());
    }
    loom::Director::reset();
}
BENCHMARK(BM_Jigsaw_EnterHundredPieces)->Unit(benchmark::kMillisecond);

void BM_Jigsaw_BakeOnePiece(benchmark::State& state) {
    prepare();
    const JigsawGrid grid(25);
    PuzzleInfo edges;
    // One edge goes out and one goes in, so the baked piece has both shapes. The other two edges
    // keep their defaults.
    edges.right = EDGE_OUT;
    edges.bottom = EDGE_IN;
    for (auto _ : state) {
        loom::RefPtr<PuzzlePiece> piece(
            PuzzlePiece::create(10, 6, edges, grid.home640(6), grid.getPieceScale()));
        benchmark::DoNotOptimize(piece.get());
    }
    loom::Director::reset();
}
BENCHMARK(BM_Jigsaw_BakeOnePiece)->Unit(benchmark::kMicrosecond);

// Uses the same 1136 x 640 screen as prepare, with a board half as wide as the screen (1136 / 2 =
// 568).
void BM_Jigsaw_TrayLayoutHundred(benchmark::State& state) {
    TrayLayout::Screen screen;
    screen.width = 1136;
    screen.height = 640;
    screen.boardSize = 568;
    screen.landscape = true;
    for (auto _ : state) benchmark::DoNotOptimize(TrayLayout::slots(screen, 10, 100));
}
BENCHMARK(BM_Jigsaw_TrayLayoutHundred);

void BM_Jigsaw_PickAmongHundred(benchmark::State& state) {
    const JigsawGrid grid(100);
    std::vector<PiecePicker::Spot> spots;
    // Every piece lies at its home shifted by 700, with differing values in the other two fields
    // so that the spots are not all alike.
    for (int i = 0; i < 100; ++i)
        spots.push_back({grid.homeOnBoard(i, 640) + loom::Vec2(700, 0), i % 7, i % 3 == 0});
    // The touch gets the same shift as the spots, so it falls exactly on spot 55, whose other
    // fields are 6 (55 % 7) and false (55 % 3 is 1).
    const loom::Vec2 touch = grid.homeOnBoard(55, 640) + loom::Vec2(700, 0);
    for (auto _ : state) benchmark::DoNotOptimize(PiecePicker::pick(spots, touch, grid));
}
BENCHMARK(BM_Jigsaw_PickAmongHundred);

}  // namespace
