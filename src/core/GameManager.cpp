#include "core/GameManager.h"

#include <algorithm>

#include "core/BackKeyRule.h"
#include "core/BasePopup.h"
#include "core/NetworkHandler.h"
#include "core/NetworkRequest.h"
#include "core/NoticePopup.h"
#include "core/ProgressPopup.h"
#include "core/SceneFactory.h"
#include "core/TimerUtil.h"
#include "core/UserInfo.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/events/EventDispatcher.h"
#include "foundation/AppActivityBridge.h"
#include "foundation/CommonUtil.h"
#include "foundation/JsonUtil.h"
#include "stage/StageInfo.h"
#include "stage/StageQuit.h"

loom::RefPtr<StageInfo> GameManager::stageInfo;

GameManager* GameManager::getInstance() {
    static GameManager* instance = new GameManager();
    // A director reset drops every listener; take ours up again.
    instance->listenForEvents();
    return instance;
}

GameManager::GameManager() {
    TimerUtil::setPlayerStateLoader(this);
    loom::Director::addResetHook([this] { forgetEverything(); });
}

void GameManager::listenForEvents() {
    loom::EventDispatcher* dispatcher = loom::Director::getInstance()->getEventDispatcher();
    if (!lostConnectRetryListener || !lostConnectRetryListener->isRegistered())
        lostConnectRetryListener = dispatcher->addCustomListener(
            "lost_connect_retry", [this](loom::CustomEvent* event) { onLostConnectRetry(event); });
    if (!lostConnectListener || !lostConnectListener->isRegistered())
        lostConnectListener = dispatcher->addCustomListener(
            "lost_connect", [this](loom::CustomEvent* event) { onLostConnect(event); });
    if (!closePopupListener || !closePopupListener->isRegistered())
        closePopupListener = dispatcher->addCustomListener(
            "close_popup", [this](loom::CustomEvent* event) { onClosePopupHandler(event); });
}

// Tests start the engine over; nothing of the old screens may linger here.
void GameManager::forgetEverything() {
    currentScene = nullptr;
    currentSceneType = SCENE_NONE;
    popupTags.clear();
    popupTagRing.restart();
    tutorialShown = false;
}

loom::Scene* GameManager::getCurrentScene() const {
    if (currentScene) return currentScene.get();
    return loom::Director::getInstance()->getRunningScene();
}

// ------------------------------------------------------------------------------------- scenes

loom::Scene* GameManager::getScene(SceneType type, int a, int b) const {
    return SceneFactory::build(type, a, b);
}

void GameManager::changeScene(SceneType type, int a, int b) {
    changeScene(getScene(type, a, b), type);
}

void GameManager::changeScene(loom::Scene* scene, SceneType type) {
    if (!scene) return;
    currentScene = scene;
    currentSceneType = type;
    // The popups leave with the old scene.
    popupTags.clear();
    loom::Director* director = loom::Director::getInstance();
    if (director->getRunningScene())
        director->replaceScene(scene);
    else
        director->runWithScene(scene);
}

// ------------------------------------------------------------------------------------- popups

void GameManager::showPopup(BasePopup* popup, bool top) {
    recordPopup(popup, top ? kTopOrder : kPopupOrder);
}

void GameManager::recordPopup(BasePopup* popup, int drawingOrder) {
    loom::Scene* scene = getCurrentScene();
    if (!popup || !scene || popup->getParent()) return;
    forgetClosedPopups();
    const int tag = popupTagRing.take([this](int candidate) { return isTagHeld(candidate); });
    scene->addChild(popup, drawingOrder, tag);
    popupTags.push_back({tag, popup});
}

// A tag is held while anything on the scene still carries it, a popup in its closing slide too:
// the back key and "close_popup" must never mistake one popup for another.
bool GameManager::isTagHeld(int tag) const {
    loom::Scene* scene = getCurrentScene();
    return scene && scene->getChildByTag(tag);
}

bool GameManager::isOpen(const RecordedPopup& record) const {
    return record.popup && !record.popup->isClosing() && record.popup->getParent() == getCurrentScene();
}

// Popups that started closing, or were taken off the scene without closing, are forgotten.
void GameManager::forgetClosedPopups() {
    popupTags.erase(std::remove_if(popupTags.begin(), popupTags.end(),
                                   [this](const RecordedPopup& record) { return !isOpen(record); }),
                    popupTags.end());
}

std::vector<int> GameManager::getPopupTags() const {
    std::vector<int> tags;
    for (const RecordedPopup& record : popupTags)
        if (isOpen(record)) tags.push_back(record.tag);
    return tags;
}

void GameManager::removeAllPopup() {
    std::vector<RecordedPopup> recorded;
    recorded.swap(popupTags);
    for (const RecordedPopup& record : recorded)
        if (isOpen(record)) CommonUtil::safeRemoveChild(record.popup.get(), true);
}

void GameManager::onClosePopupHandler(loom::CustomEvent* event) {
    const int* tag = event ? static_cast<const int*>(event->getUserData()) : nullptr;
    if (!tag || *tag <= 0) return;
    // Only the popup that is closing is forgotten, not an open one that happens to share its tag.
    auto closed = std::find_if(popupTags.begin(), popupTags.end(), [this, tag](const RecordedPopup& record) {
        return record.tag == *tag && !isOpen(record);
    });
    if (closed != popupTags.end()) popupTags.erase(closed);
    forgetClosedPopups();
}

// ----------------------------------------------------------------------------------- overlays

void GameManager::showProgress(bool autoHide) {
    loom::Scene* scene = getCurrentScene();
    if (!scene || scene->getChildByTag(kProgressTag)) return;
    if (ProgressPopup* overlay = ProgressPopup::create(autoHide))
        scene->addChild(overlay, kTopOrder, kProgressTag);
}

void GameManager::hideProgress() {
    loom::Scene* scene = getCurrentScene();
    if (scene) CommonUtil::safeRemoveChild(scene->getChildByTag(kProgressTag), true);
}

void GameManager::showTutorial(loom::Node* element) {
    loom::Scene* scene = getCurrentScene();
    if (!element || !scene) return;
    tutorialShown = true;
    scene->addChild(element, kTutorialTag, kTutorialTag);
}

void GameManager::removeTutorial() {
    loom::Scene* scene = getCurrentScene();
    if (tutorialShown && scene) scene->removeChildByTag(kTutorialTag);
    tutorialShown = false;
}

// ----------------------------------------------------------------------------------- back key

void GameManager::backButtonHandler() {
    forgetClosedPopups();
    BackKeyState state;
    state.requestQueued = NetworkHandler::getInstance()->hasQueue();
    state.scene = currentSceneType;
    loom::RefPtr<BasePopup> newest = popupTags.empty() ? nullptr : popupTags.back().popup;
    if (newest) {
        state.popupOpen = true;
        state.popupReady = newest->isPopupReady();
        state.popupBackClosable = newest->isBackClosable();
    }
    const BackKeyAction action = BackKeyRule::decide(state);
    if (action == BackKeyAction::CloseTopPopup)
        newest->onClose();
    else
        runBackAction(action);
}

void GameManager::runBackAction(BackKeyAction action) {
    switch (action) {
        case BackKeyAction::ShowExitNotice:
            showPopup(NoticePopup::create(POPUP_EXIT, "", nullptr), true);
            break;
        case BackKeyAction::GoToLogin:
            changeScene(SCENE_LOGIN);
            break;
        case BackKeyAction::ShowStageQuit:
            showPopup(StageQuit::create(), true);
            break;
        case BackKeyAction::ShowPuzzleQuit:
            showPopup(NoticePopup::create(POPUP_PUZZLE_QUIT, "", nullptr), true);
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------------------- lost connection

void GameManager::onLostConnect(loom::CustomEvent*) {
    recordPopup(NoticePopup::create(POPUP_LOST_CONNECT, "", nullptr), kPopupOrder);
}

void GameManager::onLostConnectRetry(loom::CustomEvent*) {
    recordPopup(NoticePopup::create(POPUP_LOST_INTERNET, "", nullptr), kPopupOrder);
}

void GameManager::endGame() {
    loom::Director::getInstance()->end();
}

// The server loading flows come later.
void GameManager::onLoadUserInfo(int) {}

// The sign-in's player-state merges and scene changes come with the loading flows; until then the
// reply readies the request queue and keeps the player's ids and the session.
void GameManager::connect() {
    UserInfo* user = UserInfo::getInstance();
    user->isGuest = getLoginTypeCall() != 1;
    NetworkRequest* request = NetworkRequest::create(
        "mobile/connect", [this](bool ok, const rapidjson::Document& reply) { connectCompleted(ok, reply); },
        true);
    request->addParams("accesstoken", getfbAccessToken());
    request->addParams("isguest", user->isGuest ? "1" : "0");
    request->addParams("login", "1");
    request->addParams("deviceid", getUniqueIdentifier());
    request->addParams("language", getLocalLanguage());
    request->addParams("country", getCountry());
    request->addParams("agent", getUserAgent());
    request->addParams("playerid", user->loginUserId.empty() ? user->playerId : user->loginUserId);
    request->addParams("email", user->email);
    request->addParams("keyhash", getSignature());
    request->send();
}

void GameManager::connectCompleted(bool ok, const rapidjson::Document& reply) {
    NetworkHandler* network = NetworkHandler::getInstance();
    network->state = NET_READY;
    if (!ok) return;
    const int status = JsonUtil::getInt(reply, "packet_status", 0);
    // A refused sign-in keeps the running scene and what the player had.
    if (status == 200 || status == 201) return;
    UserInfo* user = UserInfo::getInstance();
    user->userIdx = JsonUtil::getStr(reply, "useridx", "");
    user->userKey = JsonUtil::getStr(reply, "userkey", "");
    user->userId = JsonUtil::getStr(reply, "userid", "");
    network->sessionKey = JsonUtil::getStr(reply, "sessionkey", "");
}

void GameManager::episodeLoading(int episode) {
    loadingEpisode = episode;
    changeScene(SCENE_EPISODE);
}
