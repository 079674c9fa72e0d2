/*
 * Fills a plan from the reply to opening a stage. The picture and the plays choose their sources
 * separately, each by whether the reply holds its object, so one can come from the reply and the
 * other from local data. Reading goes on after a refusal, so filled fields do not mean the stage
 * may open; `refused` tells that.
 */
#include "core/StageStartPlan.h"

#include <cstdint>

#include "core/GameConfig.h"
#include "core/GameRanges.h"
#include "core/UserInfo.h"
#include "foundation/JsonUtil.h"

namespace {

const rapidjson::Value* objectMember(const rapidjson::Value& reply, const char* name) {
    const rapidjson::Value* member = JsonUtil::findMember(reply, name);
    return member && member->IsObject() ? member : nullptr;
}

int playsOf(const rapidjson::Value& record, const char* name) {
    return JsonUtil::getInt(record, name, 0, GameRanges::kCount);
}

// The plays of the four steps, a count like each of them.
int clampedSum(int64_t a, int64_t b, int64_t c, int64_t d) {
    // Added as 64-bit values so that four large counts cannot overflow before the clamp.
    return GameRanges::kCount.clampInt(a + b + c + d);
}

}  // namespace

StageStartPlan StageStartPlan::read(bool fromServer, const rapidjson::Value& reply, int stage) {
    StageStartPlan plan;
    // A server reply without the status counts as success, and a local answer is never a refusal.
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
        // The object's presence decides: if it lacks a definition, the text stays empty and the
        // catalogue is not consulted.
        return;
    }
    const GameConfig* config = GameConfig::getInstance();
    definition = config->getStageInfo(stage).definition;
    answer = config->getStageAnswer(stage);
}

void StageStartPlan::readPlays(const rapidjson::Value& reply, int stage) {
    if (const rapidjson::Value* played = objectMember(reply, "stage")) {
        playCount = clampedSum(playsOf(*played, "play1count"), playsOf(*played, "play2count"),
                               playsOf(*played, "play3count"), playsOf(*played, "play4count"));
        // A playtime of 42 gives 3; 0 or a missing one gives 0.
        clearState = JsonUtil::getInt(*played, "playtime", 0, GameRanges::kSeconds) >= 1 ? 3 : 0;
        return;
    }
    const std::shared_ptr<UserStage> record = UserInfo::getInstance()->getUserStage(stage);
    // With no record of the stage, both values keep their defaults of 0.
    if (!record) return;
    playCount = clampedSum(record->play1count, record->play2count, record->play3count, record->play4count);
    clearState = record->star;
}
