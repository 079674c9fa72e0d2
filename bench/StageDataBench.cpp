// How long the stage catalogue takes to read, and a 40 x 40 stage to be cut into its steps.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/GameConfig.h"
#include "engine/services/FileUtils.h"
#include "foundation/CommonUtil.h"
#include "stage/StageInfo.h"

namespace {

// A picture with some structure, so runs and random cells look like a real stage's.
std::string pictureOf(int side, int salt) {
    std::string cells(static_cast<std::size_t>(side) * side, '0');
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c)
            if ((r * 7 + c * 3 + salt) % 5 < 3) cells[r * side + c] = '1';
    return cells;
}

std::string stageDefinition(int side, int salt) {
    std::string random(static_cast<std::size_t>(side) * side, '0');
    std::string opened(random);
    for (std::size_t i = 0; i < random.size(); i += 13) random[i] = '1';
    for (std::size_t i = 5; i < opened.size(); i += 29) opened[i] = '1';
    return "{\"baseinfo\":\"" + std::to_string(side) + ";" + std::to_string(side) + ";1\",\"colorinfo\":\"" +
           pictureOf(side, salt) + "\",\"randominfo\":\"" + random + "\",\"openinfo\":\"" + opened + "\"}";
}

// The definition is itself JSON inside a JSON text, so its quotes are escaped.
std::string escaped(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

// 700 stages growing from 10 x 10 to 40 x 40, written once into a scratch asset folder that goes
// away with the program.
struct ScratchCatalogue {
    ScratchCatalogue() {
        char pattern[] = "/tmp/gk_stagebench_XXXXXX";
        const char* made = mkdtemp(pattern);
        folder = made ? made : "/tmp";
        std::filesystem::create_directories(folder + "/json");
        std::ofstream out(folder + "/json/stage.json");
        out << "{";
        for (int stage = 1; stage <= GameConfig::kStageCount; ++stage) {
            int side = 10 + (stage - 1) * 31 / GameConfig::kStageCount;
            side -= side % 2;
            out << (stage > 1 ? "," : "") << "\"" << stage
                << "\":{\"question\":\"What is it?\",\"definition\":\""
                << escaped(stageDefinition(side, stage)) << "\",\"stagetime\":" << 60 + stage
                << ",\"en\":\"Lantern\",\"de\":\"Laterne\",\"fr\":\"Lanterne\",\"es\":\"Linterna\",\"kr\":"
                   "\"등불\","
                   "\"pt\":\"Lanterna\",\"ja\":\"ちょうちん\",\"zh\":\"灯笼\"}";
        }
        out << "}";
    }
    ~ScratchCatalogue() {
        std::error_code ignored;
        if (folder != "/tmp") std::filesystem::remove_all(folder, ignored);
    }
    std::string folder;
};

const std::string& catalogueFolder() {
    static const ScratchCatalogue catalogue;
    return catalogue.folder;
}

void BM_ReadStageCatalogue(benchmark::State& state) {
    loom::FileUtils::getInstance()->setSearchPaths({catalogueFolder()});
    GameConfig* config = GameConfig::getInstance();
    for (auto _ : state) {
        config->setStageJson();
        benchmark::DoNotOptimize(config->stageList.data());
    }
    state.counters["bytes"] =
        static_cast<double>(std::filesystem::file_size(catalogueFolder() + "/json/stage.json"));
}
BENCHMARK(BM_ReadStageCatalogue)->Unit(benchmark::kMillisecond);

// A jigsaw stage with random and opened cells: the most work a step can ask for. No frame runs
// here, so the stage is taken out of the autorelease pool at once.
loom::RefPtr<StageInfo> largestStage(const std::string& definition) {
    loom::RefPtr<StageInfo> info = StageInfo::create(40, definition, 1, 0);
    loom::AutoreleasePool::current().drain();
    return info;
}

void BM_LoadLargestStage(benchmark::State& state) {
    CommonUtil::seedRandom(5);
    const std::string definition = stageDefinition(StageInfo::kLargestSide, 3);
    loom::RefPtr<StageInfo> info = largestStage(definition);
    for (auto _ : state) {
        info->onUpdateInfo(40, definition, 1, 0);
        benchmark::DoNotOptimize(info->stepCells.data());
    }
}
BENCHMARK(BM_LoadLargestStage)->Unit(benchmark::kMicrosecond);

void BM_BuildStepOfLargestStage(benchmark::State& state) {
    CommonUtil::seedRandom(5);
    const std::string definition = stageDefinition(StageInfo::kLargestSide, 3);
    loom::RefPtr<StageInfo> info = largestStage(definition);
    int step = 1;
    for (auto _ : state) {
        info->onUpdateStep(step);
        benchmark::DoNotOptimize(info->stepPieces.data());
        step = step % 4 + 1;
    }
}
BENCHMARK(BM_BuildStepOfLargestStage)->Unit(benchmark::kMicrosecond);

void BM_AllFourStepsOfLargestStage(benchmark::State& state) {
    CommonUtil::seedRandom(5);
    const std::string definition = stageDefinition(StageInfo::kLargestSide, 3);
    loom::RefPtr<StageInfo> info = largestStage(definition);
    for (auto _ : state) {
        info->onUpdateInfo(40, definition, 1, 0);
        for (int step = 2; step <= 4; ++step) info->onUpdateStep(step);
        benchmark::DoNotOptimize(info->stepCells.data());
    }
}
BENCHMARK(BM_AllFourStepsOfLargestStage)->Unit(benchmark::kMicrosecond);

}  // namespace
