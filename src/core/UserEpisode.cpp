#include "core/UserEpisode.h"

#include "foundation/JsonUtil.h"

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
    const int number = JsonUtil::getInt(json, "episode", episode);
    // Episode numbers start at 1; anything lower means the first.
    episode = number < 2 ? 1 : number;
    status = JsonUtil::getInt(json, "status", status);
    starcount = JsonUtil::getInt(json, "starcount", starcount);
    totaltimes = JsonUtil::getInt(json, "totaltimes", totaltimes);
    laststage = JsonUtil::getInt(json, "laststage", laststage);
}
