// How long the stage scene takes to move on to the next step: the old board goes, the new board
// with its tabs and previews is built and runs its intro to the end (a 10 x 10 quadrant); and the
// course's decisions, which every event of the scene asks for.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchStages.h"
#include "core/GameConfig.h"
#include "core/GameManager.h"
#include "core/SceneFactory.h"
#include "core/UserInfo.h"
#include "engine/Engine.h"
#include "engine/services/FileUtils.h"
#include "stage/StageCourse.h"
#include "stage/StageInfo.h"
#include "stage/StageMain.h"

namespace {

constexpr int kSide = 10;

struct RunningScene {
    RunningScene() {
        loom::Director::reset();
        loom::FileUtils::getInstance()->setSearchPaths({GK_ASSETS_DIR});
        GameConfig::getInstance()->setContentSize(640, 1136);
        info = StageInfo::create(12, patternedStageDefinition(kSide), 1, 0);
        for (std::string& result : info->stepResults) result.assign(kSide * kSide, '1');
        GameManager::stageInfo = info;
        GameManager::getInstance()->changeScene(SCENE_STAGE);
        frames(120);
        layer = dynamic_cast<StageMain*>(
            loom::Director::getInstance()->getRunningScene()->getChildByTag(SceneFactory::kMainLayerTag));
    }
    ~RunningScene() {
        layer = nullptr;
        GameManager::stageInfo = nullptr;
        loom::Director::reset();
    }
    static void frames(int count) {
        for (int frame = 0; frame < count; ++frame) loom::Director::getInstance()->mainLoop(1.0 / 60);
    }

    loom::RefPtr<StageInfo> info;
    loom::RefPtr<StageMain> layer;
};

void BM_StageScene_BuildStepThroughIntro(benchmark::State& state) {
    RunningScene running;
    for (auto _ : state) {
        running.layer->onUpdate();
        RunningScene::frames(100);
    }
}
BENCHMARK(BM_StageScene_BuildStepThroughIntro)->Unit(benchmark::kMillisecond);

void BM_StageScene_CourseDecisions(benchmark::State& state) {
    Result answer;
    answer.stage = 12;
    answer.step = 3;
    for (auto _ : state) {
        StageCourse course;
        benchmark::DoNotOptimize(course.take(StageCourse::STEP_COMPLETED));
        benchmark::DoNotOptimize(course.take(StageCourse::QUIT));
        benchmark::DoNotOptimize(course.take(StageCourse::NOTICE_CLOSED));
        benchmark::DoNotOptimize(course.take(StageCourse::QUIT));
        benchmark::DoNotOptimize(course.take(StageCourse::RESULT_CLOSED));
        benchmark::DoNotOptimize(StageCourse::afterResult(answer, 2));
    }
}
BENCHMARK(BM_StageScene_CourseDecisions);

}  // namespace
