/*
 * Builds and refreshes episode records from a reply's JSON: create makes a record and passes it
 * through onUpdate, the same reader a later refresh uses, with each field's current value as its
 * fallback.
 */
#include "core/UserEpisode.h"

#include <algorithm>

#include "core/GameRanges.h"
#include "foundation/JsonUtil.h"

// The record is autoreleased, so a caller that keeps it needs its own reference, as UserInfo takes
// with RefPtr.
UserEpisode* UserEpisode::create() {
    return loom::createAutoreleased<UserEpisode>();
}

UserEpisode* UserEpisode::create(const rapidjson::Value& json) {
    UserEpisode* record = create();
    if (record) record->onUpdate(json);
    return record;
}

bool UserEpisode::init() {
    return true;
}

void UserEpisode::onUpdate(const rapidjson::Value& json) {
    // Episode numbers run from 1 to the last episode; anything lower means the first.
    episode = std::max(1, JsonUtil::getInt(json, "episode", episode, GameRanges::kEpisode));
    status = JsonUtil::getInt(json, "status", status);
    starcount = JsonUtil::getInt(json, "starcount", starcount, GameRanges::kCount);
    totaltimes = JsonUtil::getInt(json, "totaltimes", totaltimes, GameRanges::kSeconds);
    laststage = JsonUtil::getInt(json, "laststage", laststage, GameRanges::kStage);
}
