// What drawing costs on Mesa's software OpenGL ES (llvmpipe, no GPU): the busiest frame of a stage
// (a 20 x 20 quarter board with half its cells painted, the HUD, the item bar and the scene's
// running actions) drawn, beside the same frame headless; and the map's first frame, with every
// picture decoded and uploaded afresh.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchPlayers.h"
#include "BenchStages.h"
#include "core/GameConfig.h"
#include "core/GameManager.h"
#include "engine/Engine.h"
#include "engine/EngineServices.h"
#include "foundation/LanguageManager.h"
#include "map/EpisodeMain.h"
#include "stage/BoardItem.h"
#include "stage/BoardMain.h"
#include "stage/PaintMode.h"
#include "stage/StageInfo.h"

#ifdef LOOM_HAVE_GLES
#include "engine/platform/OffscreenGlContext.h"
#include "engine/render/gles/GlesRenderer.h"
#endif

namespace {

constexpr int kSide = 20;

#ifdef LOOM_HAVE_GLES
loom::OffscreenGlContext* context() {
    static std::unique_ptr<loom::OffscreenGlContext> shared = loom::OffscreenGlContext::create(720, 1280);
    return shared.get();
}
#endif

// The phone's frame and the game's design size.
void phoneScreen() {
    loom::GLView* view = loom::GLView::create("Glimmerknot", loom::Size2(720, 1280));
    view->setDesignResolutionSize(640, 1137.78f, loom::ResolutionPolicy::ShowAll);
    loom::Director::getInstance()->setGLView(view);
    GameConfig::getInstance()->setContentSize(640, 1137);
}

// The stage scene on stage 12 (no tutorial) past its intro, half the board painted; every frame
// the player marks one more of the other cells and takes the mark off one marked a third of a
// second before, so about twenty cells are always popping up.
struct BusyStage {
    static constexpr std::size_t kMarkFrames = 20;

    explicit BusyStage(loom::Renderer* renderer) {
        loom::Director::reset();
        loom::FileUtils::getInstance()->setSearchPaths({GK_ASSETS_DIR});
        phoneScreen();
        loom::Director::getInstance()->setRenderer(renderer);
        info = StageInfo::create(12, patternedStageDefinition(kSide), 1, 0);
        GameManager::stageInfo = info;
        GameManager::getInstance()->changeScene(SCENE_STAGE);
        frames(150);
        BoardMain* board = BoardMain::m_Self;
        for (int cell = 0; board && cell < kSide * kSide / 2; ++cell)
            if (info->getInfo(cell) == "1" && board->getCell(cell)) board->getCell(cell)->onUpdate(PAINT_FILL, false);
        frames(30);
        for (int cell = kSide * kSide / 2; cell < kSide * kSide; ++cell) open.push_back(cell);
    }
    void frame() {
        BoardMain* board = BoardMain::m_Self;
        if (board && open.size() > kMarkFrames) {
            if (BoardItem* cell = board->getCell(open[next % open.size()])) cell->onUpdate(PAINT_MARK, false);
            if (BoardItem* old = board->getCell(open[(next + open.size() - kMarkFrames) % open.size()]))
                old->onUpdate(PAINT_UNMARK, false);
            ++next;
        }
        loom::Director::getInstance()->mainLoop(1.0 / 60);
    }
    ~BusyStage() {
        GameManager::stageInfo = nullptr;
        loom::Director::reset();
    }
    static void frames(int count) {
        for (int frame = 0; frame < count; ++frame) loom::Director::getInstance()->mainLoop(1.0 / 60);
    }
    loom::RefPtr<StageInfo> info;
    std::vector<int> open;
    std::size_t next = 0;
};

void BM_BusiestStageFrame_Headless(benchmark::State& state) {
    BusyStage stage(nullptr);
    for (auto _ : state) stage.frame();
    state.counters["actions"] = double(loom::Director::getInstance()->getActionManager()->getNumberOfRunningActions());
}
BENCHMARK(BM_BusiestStageFrame_Headless)->Unit(benchmark::kMicrosecond);

#ifdef LOOM_HAVE_GLES
void BM_BusiestStageFrame_Llvmpipe(benchmark::State& state) {
    auto renderer = loom::GlesRenderer::create(*context());
    {
        BusyStage stage(renderer.get());
        for (auto _ : state) {
            stage.frame();
            renderer->finish();
        }
        state.counters["actions"] =
            double(loom::Director::getInstance()->getActionManager()->getNumberOfRunningActions());
        state.counters["draw_calls"] = double(renderer->frameStats().drawCalls);
        state.counters["vertices"] = double(renderer->frameStats().vertices);
    }
}
BENCHMARK(BM_BusiestStageFrame_Llvmpipe)->Unit(benchmark::kMillisecond);

// Every picture decoded from the pack and uploaded again: the cache is emptied before each visit.
void BM_MapFirstFrameWithUploads_Llvmpipe(benchmark::State& state) {
    auto renderer = loom::GlesRenderer::create(*context());
    loom::Director::reset();
    loom::FileUtils::getInstance()->setSearchPaths({GK_ASSETS_DIR});
    LanguageManager::getInstace()->init("en");
    GameConfig::getInstance()->setStageJson();
    phoneScreen();
    playerOn(12);
    loom::Director* director = loom::Director::getInstance();
    director->setRenderer(renderer.get());
    director->runWithScene(loom::Scene::create());
    long uploads = 0;
    for (auto _ : state) {
        director->replaceScene(loom::Scene::create());
        director->mainLoop(1.0 / 60);
        loom::TextureCache::getInstance()->removeAllTextures();
        const long before = renderer->textureUploads();
        director->replaceScene(EpisodeMain::createScene());
        director->mainLoop(1.0 / 60);
        renderer->finish();
        uploads = renderer->textureUploads() - before;
    }
    state.counters["uploads"] = double(uploads);
    state.counters["draw_calls"] = double(renderer->frameStats().drawCalls);
    loom::Director::reset();
    UserInfo::destroyInstance();
}
BENCHMARK(BM_MapFirstFrameWithUploads_Llvmpipe)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
