#include "core/StageStartPlan.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "core/GameConfig.h"
#include "core/UserInfo.h"
#include "foundation/JsonUtil.h"

namespace {

const rapidjson::Value* objectMember(const rapidjson::Value& reply, const char* name) {
    const rapidjson::Value* member = JsonUtil::findMember(reply, name);
    return member && member->IsObject() ? member : nullptr;
}

// Counts come from a reply and may be anything an int holds; their sum must not wrap round.
int clampedSum(int64_t a, int64_t b, int64_t c, int64_t d) {
    const int64_t sum = a + b + c + d;
    return static_cast<int>(std::max<int64_t>(INT_MIN, std::min<int64_t>(INT_MAX, sum)));
}

}  // namespace

StageStartPlan StageStartPlan::read(bool fromServer, const rapidjson::Value& reply, int stage) {
    StageStartPlan plan;
    plan.refused = fromServer && JsonUtil::getInt(reply, "packet_status", 0) != 0;
    plan.readPicture(reply, stage);
    plan.readPlays(reply, stage);
    if (reply.IsObject()) plan.playIdx = JsonUtil::getStr(reply, "playidx", "");
    return plan;
}

void StageStartPlan::readPicture(const rapidjson::Value& reply, int stage) {
    if (const rapidjson::Value* deploy = objectMember(reply, "stage_deploy")) {
        definition = JsonUtil::getStr(*deploy, "definition", "");
        answer = JsonUtil::getStr(*deploy, "answer", "");
        return;
    }
    const GameConfig* config = GameConfig::getInstance();
    definition = config->getStageInfo(stage).definition;
    answer = config->getStageAnswer(stage);
}

void StageStartPlan::readPlays(const rapidjson::Value& reply, int stage) {
    if (const rapidjson::Value* played = objectMember(reply, "stage")) {
        playCount = clampedSum(
            JsonUtil::getInt(*played, "play1count", 0), JsonUtil::getInt(*played, "play2count", 0),
            JsonUtil::getInt(*played, "play3count", 0), JsonUtil::getInt(*played, "play4count", 0));
        clearState = JsonUtil::getInt(*played, "playtime", 0) >= 1 ? 3 : 0;
        return;
    }
    const std::shared_ptr<UserStage> record = UserInfo::getInstance()->getUserStage(stage);
    if (!record) return;
    playCount = clampedSum(record->play1count, record->play2count, record->play3count, record->play4count);
    clearState = record->star;
}
