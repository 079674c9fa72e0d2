// The stage catalogue "json/stage.json" and the stage definitions in it: the catalogue is read as
// at launch, the first stages it names are built step by step with their clues, and the first of
// them is started as a player without a connection starts it. A stage opens exactly when its
// definition can be played; any other goes back to the map.
#include <rapidjson/document.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/GameConfig.h"
#include "core/GameManager.h"
#include "fuzz/FuzzSupport.h"
#include "stage/StageInfo.h"

namespace {

constexpr std::size_t kStagesBuilt = 4;
constexpr int kSteps = 4;

// The stage numbers the catalogue text names, in order, as many as are built.
std::vector<int> namedStages(const std::string& catalogue) {
    std::vector<int> stages;
    rapidjson::Document document;
    document.Parse(catalogue.data(), catalogue.size());
    if (document.HasParseError() || !document.IsObject()) return stages;
    for (auto member = document.MemberBegin(); member != document.MemberEnd(); ++member) {
        const std::string name(member->name.GetString(), member->name.GetStringLength());
        if (name.empty() || name.size() > 3 || name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const int stage = std::stoi(name);
        if (stage >= 1 && stage <= GameConfig::kStageCount) stages.push_back(stage);
        if (stages.size() == kStagesBuilt) break;
    }
    return stages;
}

bool buildsEveryStep(int stage) {
    const GameConfig* config = GameConfig::getInstance();
    const StageListInfo row = config->getStageInfo(stage);
    config->getStageAnswer(stage);
    loom::RefPtr<StageInfo> info(StageInfo::create(stage, row.definition, 1, 0));
    if (!info || !info->isPlayable()) return false;
    for (int step = 1; step <= kSteps; ++step) {
        config->getStageStepInfo(stage, step);
        info->onUpdateStep(step);
        for (int line = 0; line < info->half; ++line) {
            info->getRowData(line);
            info->getColumnData(line);
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzz::freshInstall();
    const std::string catalogue = fuzz::text(data, size);
    fuzz::writeFile(fuzz::writableDir() + "json/stage.json", catalogue);
    fuzz::searchFirst(fuzz::writableDir());
    // Nothing of the last input's catalogue may answer for this one.
    GameConfig::getInstance()->stageList.clear();
    GameConfig::getInstance()->setStageJson();

    const std::vector<int> stages = namedStages(catalogue);
    bool firstPlayable = false;
    for (std::size_t i = 0; i < stages.size(); ++i) {
        const bool playable = buildsEveryStep(stages[i]);
        if (i == 0) firstPlayable = playable;
    }
    if (!stages.empty()) {
        GameManager* manager = GameManager::getInstance();
        manager->stageLoading(stages.front(), 1, true);
        fuzz::runFrames(60);
        fuzz::require((manager->getCurrentSceneType() == SCENE_STAGE) == firstPlayable,
                      "a stage opens exactly when its definition can be played");
        fuzz::runFrames(60);
    }
    return 0;
}
