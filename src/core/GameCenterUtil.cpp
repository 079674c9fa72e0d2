/*
 * Forwards sign-in requests and player queries to the activity bridge and keeps no sign-in state
 * of its own. The outcome comes back later through the callback handed over in init, which stores
 * it in the settings and then announces it as an event.
 */
#include "core/GameCenterUtil.h"

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/services/Settings.h"
#include "foundation/AppActivityBridge.h"

GameCenterUtil* GameCenterUtil::s_Instance = nullptr;

GameCenterUtil* GameCenterUtil::getInstance() {
    if (!s_Instance) s_Instance = new GameCenterUtil();
    return s_Instance;
}

void GameCenterUtil::destroyInstance() {
    delete s_Instance;
    s_Instance = nullptr;
}

void GameCenterUtil::init() {
    // The activity keeps the callback for the whole process; it must not reach a service that
    // has gone.
    initGameCenter([](bool signedIn) {
        if (s_Instance) s_Instance->onConnectionChanged(signedIn);
    });
}

void GameCenterUtil::signin() {
    gpsSignin();
}

// The setting is written and flushed before the event goes out, so a listener that reads it sees
// the new value.
void GameCenterUtil::onConnectionChanged(bool signedIn) {
    loom::Settings* settings = loom::Settings::getInstance();
    settings->setBool("use_gamecenter", signedIn);
    settings->flush();
    loom::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("update_game_center");
}

std::string GameCenterUtil::getPlayerId() {
    return gpsIsSignedIn() ? getUserPlayerID() : std::string();
}

bool GameCenterUtil::isSignedIn() {
    return gpsIsSignedIn();
}

std::string GameCenterUtil::getPlayerName() {
    return getPlayerAccountField("playername");
}
