// The jigsaw book rebuilds a whole page on every arrow tap and after every unlock: how long one
// page turn and one opening of the book take, with every size of every jigsaw on record.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/GameConfig.h"
#include "core/GameManager.h"
#include "core/PuzzleStage.h"
#include "core/UserInfo.h"
#include "engine/Engine.h"
#include "jigsawbook/JigsawPuzzle.h"

namespace {

GameManager* freshMapWithRecords() {
    loom::Director::reset();
    GameConfig::getInstance()->setContentSize(1100, 640);
    UserInfo::destroyInstance();
    UserInfo* user = UserInfo::getInstance();
    user->bestStage = 700;
    user->items[UserInfo::kJigsawGiftItem]->unlock = true;
    for (int stage = 10; stage <= 700; stage += 10) {
        auto record = std::make_shared<PuzzleStage>();
        record->stage = stage;
        record->unlock1 = record->unlock2 = true;
        record->play1time = 30;
        user->puzzles.push_back(record);
    }
    GameManager* manager = GameManager::getInstance();
    manager->changeScene(SCENE_EPISODE);
    loom::Director::getInstance()->mainLoop(1.0 / 60);
    return manager;
}

void BM_JigsawBookTurnPage(benchmark::State& state) {
    GameManager* manager = freshMapWithRecords();
    loom::RefPtr<JigsawPuzzle> book(JigsawPuzzle::create(18));
    manager->showPopup(book.get(), false);
    for (auto _ : state) {
        book->onRightBtnHandler();
        book->onLeftBtnHandler();
        loom::AutoreleasePool::current().drain();
    }
    state.SetItemsProcessed(state.iterations() * 2);
    book = nullptr;
    loom::Director::reset();
    UserInfo::destroyInstance();
}
BENCHMARK(BM_JigsawBookTurnPage);

void BM_JigsawBookOpen(benchmark::State& state) {
    freshMapWithRecords();
    for (auto _ : state) {
        benchmark::DoNotOptimize(JigsawPuzzle::create(18));
        loom::AutoreleasePool::current().drain();
    }
    loom::Director::reset();
    UserInfo::destroyInstance();
}
BENCHMARK(BM_JigsawBookOpen);

}  // namespace
