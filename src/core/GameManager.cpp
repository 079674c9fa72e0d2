#include "core/GameManager.h"

#include <algorithm>
#include <optional>
#include <string>

#include "core/BackKeyRule.h"
#include "core/BasePopup.h"
#include "core/DatabaseUtil.h"
#include "core/GameConfig.h"
#include "core/GameRanges.h"
#include "core/LoginType.h"
#include "core/LoginUtil.h"
#include "core/NetworkHandler.h"
#include "core/NetworkRequest.h"
#include "core/NoticePopup.h"
#include "core/ProgressPopup.h"
#include "core/SceneFactory.h"
#include "core/StageStartPlan.h"
#include "core/TimerUtil.h"
#include "core/UserInfo.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/events/EventDispatcher.h"
#include "engine/services/Settings.h"
#include "foundation/AppActivityBridge.h"
#include "foundation/CommonUtil.h"
#include "foundation/JsonUtil.h"
#include "foundation/StoredNumber.h"
#include "foundation/StringUtil.h"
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
    ++sceneSerial;
    pendingStart = nullptr;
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
    ++sceneSerial;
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

// ------------------------------------------------------------------------------ loading flows

namespace {

constexpr const char* kMaxEpisode = "36";

void dispatch(const char* event) {
    loom::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(event, nullptr);
}

const rapidjson::Value* arrayMember(const rapidjson::Value& reply, const char* name) {
    const rapidjson::Value* member = JsonUtil::findMember(reply, name);
    return member && member->IsArray() ? member : nullptr;
}

const rapidjson::Value* objectMember(const rapidjson::Value& reply, const char* name) {
    const rapidjson::Value* member = JsonUtil::findMember(reply, name);
    return member && member->IsObject() ? member : nullptr;
}

// The server answered and said no; the local store's answer (ok false) is never a refusal.
bool isRefusal(bool ok, const rapidjson::Value& reply) {
    return ok && JsonUtil::getInt(reply, "packet_status", 0) != 0;
}

// The server's reason, when it gave one; the notice falls back to its own text otherwise.
std::string reasonOf(bool ok, const rapidjson::Value& reply) {
    return ok ? JsonUtil::getStr(reply, "packet_reason", "") : std::string();
}

}  // namespace

NetworkCallback GameManager::replyTo(FlowHandler handler) {
    const int serial = sceneSerial;
    return [this, handler, serial](bool ok, const rapidjson::Document& reply) {
        (this->*handler)(ok, reply, isOnScene(serial));
    };
}

bool GameManager::switchScene(SceneType type, int a, int b) {
    loom::Scene* scene = getScene(type, a, b);
    if (!scene) return false;
    changeScene(scene, type);
    return true;
}

// ------------------------------------------------------------------------------------ sign-in

void GameManager::connect() {
    UserInfo* user = UserInfo::getInstance();
    user->setLocalUserinfoAll();
    showProgress(false);
    LoginUtil* login = LoginUtil::getInstance();
    user->isGuest = login->getLoginType() != LOGIN_SOCIAL;
    NetworkRequest* request =
        NetworkRequest::create("mobile/connect", replyTo(&GameManager::connectCompleted), true);
    request->addParams("accesstoken", login->getFBAccessToken());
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

void GameManager::connectCompleted(bool ok, const rapidjson::Document& reply, bool onItsScene) {
    // Whatever the outcome, the queue may go on.
    NetworkHandler::getInstance()->state = NET_READY;
    NetworkHandler::getInstance()->signInFailed = !ok;
    GameConfig::getInstance()->setStageJson();
    if (!ok) {
        onSignInOffline(onItsScene);
        return;
    }
    const int status = JsonUtil::getInt(reply, "packet_status", 0);
    if (status == 200 || status == 201)
        onSignInRefused(reply, onItsScene);
    else
        onSignedIn(reply, status == 0, onItsScene);
}

void GameManager::onSignInRefused(const rapidjson::Document& reply, bool onItsScene) {
    LoginUtil::getInstance()->logout();
    dispatch("facebook_loginupdate");
    if (!onItsScene) return;
    hideProgress();
    recordPopup(
        NoticePopup::create(POPUP_FACEBOOK_SESSION, JsonUtil::getStr(reply, "packet_reason", ""), nullptr),
        kPopupOrder);
}

void GameManager::onSignedIn(const rapidjson::Document& reply, bool accepted, bool onItsScene) {
    UserInfo* user = UserInfo::getInstance();
    // Only an accepted sign-in says whose progress this device keeps; any other answer leaves the
    // account, and every record of it, as it was.
    if (accepted) takeAccount(JsonUtil::getStr(reply, "useridx", ""));
    user->userKey = JsonUtil::getStr(reply, "userkey", "");
    user->userId = JsonUtil::getStr(reply, "userid", "");
    user->isNewUser = JsonUtil::getStr(reply, "isnewuser", "") == "1";
    NetworkHandler::getInstance()->sessionKey = JsonUtil::getStr(reply, "sessionkey", "");
    if (const rapidjson::Value* stages = arrayMember(reply, "stages")) user->setStageData(*stages, true);
    if (!onItsScene) return;
    // Signed in again during play: the player stays where they are.
    if (isInPlay())
        hideProgress();
    else
        gameLoading();
}

void GameManager::takeAccount(const std::string& signedInIdx) {
    // A reply without an index names no account: it must neither wipe this player's progress nor
    // forget whose progress it is.
    if (signedInIdx.empty()) return;
    UserInfo* user = UserInfo::getInstance();
    // Another account signed in on this device: its progress is not this one's.
    if (!user->userIdx.empty() && user->userIdx != signedInIdx) DatabaseUtil::getInstance()->reset();
    user->userIdx = signedInIdx;
    loom::Settings::getInstance()->setString("user_idx", signedInIdx);
    loom::Settings::getInstance()->flush();
}

void GameManager::onSignInOffline(bool onItsScene) {
    UserInfo* user = UserInfo::getInstance();
    if (loom::Settings::getInstance()->getInt("user_stage", 0) == 0 && user->bestStage == 0)
        user->isNewUser = true;
    if (!onItsScene) return;
    hideProgress();
    // A sign-in the queue asked for on the map leaves the map and its open card as they are.
    if (!isInPlay() && currentSceneType != SCENE_EPISODE) switchScene(SCENE_EPISODE);
}

// -------------------------------------------------------------------------------- player state

void GameManager::gameLoading() {
    NetworkRequest* request =
        NetworkRequest::create("getUserInfoAll", replyTo(&GameManager::onGameLoadCompleted), false);
    request->addParams("checkoffer", "1");
    request->addParams("maxepisode", kMaxEpisode);
    request->addParams("checkdaily", "1");
    NetworkHandler::getInstance()->sendRequest(request);
}

void GameManager::onGameLoadCompleted(bool ok, const rapidjson::Document& reply, bool onItsScene) {
    // A failure is the queue's to show; the scene keeps its loading overlay.
    if (!ok) return;
    UserInfo::getInstance()->setUserinfoAll(reply);
    if (onItsScene) switchScene(SCENE_EPISODE);
}

void GameManager::onLoadUserInfo(int mode) {
    NetworkRequest* request = NetworkRequest::create(
        "getUserInfo", [this](bool ok, const rapidjson::Document& reply) { onCompletedUserInfo(ok, reply); },
        true);
    request->addParams("maxepisode", kMaxEpisode);
    if (mode == 2) {
        request->addParams("checkdaily", "1");
        request->addParams("checkoffer", "1");
    }
    NetworkHandler::getInstance()->sendRequest(request);
}

void GameManager::onCompletedUserInfo(bool ok, const rapidjson::Document& reply) {
    // The wands that came back meanwhile are counted whether or not the server answered.
    UserInfo* user = UserInfo::getInstance();
    user->updateBrushRefill();
    user->setUserBrush(user->brush);
    user->storeBrushTime();
    if (ok) user->setUserInfo(reply);
}

// ------------------------------------------------------------------------------------- episode

void GameManager::episodeLoading(int episode) {
    loadEpisode(episode, std::nullopt);
}

void GameManager::loadEpisode(int episode, std::optional<std::string> notice) {
    showProgress(true);
    loadingEpisode = episode;
    const int serial = sceneSerial;
    NetworkRequest* request = NetworkRequest::create(
        "getUserEpisode",
        [this, serial, notice](bool ok, const rapidjson::Document& reply) {
            finishEpisodeLoad(ok, reply, isOnScene(serial), notice);
        },
        true);
    request->addParams("episode", StringUtil::getItoS(episode));
    NetworkHandler::getInstance()->sendRequest(request);
}

void GameManager::onEpisodeLoadCompleted(bool ok, const rapidjson::Document& reply, bool onItsScene) {
    finishEpisodeLoad(ok, reply, onItsScene, std::nullopt);
}

void GameManager::finishEpisodeLoad(bool ok, const rapidjson::Document& reply, bool onItsScene,
                                    const std::optional<std::string>& notice) {
    if (onItsScene) hideProgress();
    UserInfo* user = UserInfo::getInstance();
    if (ok) {
        if (const rapidjson::Value* gifts = JsonUtil::findString(reply, "admingiftlist"))
            UserInfo::setAdminGiftList(JsonUtil::textOf(*gifts));
        mergeEpisodeReply(reply);
    } else {
        user->setLocalEpisodeData(loadingEpisode);
        user->updateLocalStage();
        user->updateLocalPuzzleStage();
    }
    // The notice goes on the new map: one shown on the old scene would leave with it.
    if (onItsScene && switchScene(SCENE_EPISODE) && notice) showStartNotice(*notice);
}

void GameManager::showStartNotice(const std::string& reason) {
    showPopup(NoticePopup::create(POPUP_FACEBOOK_SESSION, reason, nullptr), true);
}

void GameManager::onCompletedUserEpisode(bool ok, const rapidjson::Document& reply) {
    if (ok) mergeEpisodeReply(reply);
}

void GameManager::mergeEpisodeReply(const rapidjson::Document& reply) {
    UserInfo* user = UserInfo::getInstance();
    user->setUserInfo(reply);
    if (const rapidjson::Value* stages = arrayMember(reply, "stages")) user->setStageData(*stages, false);
    if (const rapidjson::Value* episode = objectMember(reply, "episode")) user->setEpisodeData(*episode);
    if (const rapidjson::Value* friends = arrayMember(reply, "friends"))
        user->setFriendsEpisodeData(*friends);
}

// --------------------------------------------------------------------------------------- stage

bool GameManager::isStartPending() const {
    if (!pendingStart || pendingStart->status == REQUEST_DONE) return false;
    // A queue emptied by a restart drops the start with it: it will never be answered.
    const std::vector<loom::RefPtr<NetworkRequest>>& queue = NetworkHandler::getInstance()->queue;
    return std::find(queue.begin(), queue.end(), pendingStart) != queue.end();
}

void GameManager::stageLoading(int stage, int step, bool fresh) {
    // One start, one answer, one wand: a second tap or a second caller meanwhile changes nothing.
    if (isStartPending()) return;
    loadingStep = step;
    loadingStage = stage;
    freshLoad = fresh;
    if (fresh) stageInfo = nullptr;
    showProgress(true);
    NetworkRequest* request =
        NetworkRequest::create("stage/postStageStart", replyTo(&GameManager::onStageLoadCompleted), true);
    request->addParams("episode", StringUtil::getItoS(UserInfo::getInstance()->getCurrentEpisode()));
    request->addParams("stage", StringUtil::getItoS(stage));
    request->addParams("step", StringUtil::getItoS(step));
    request->addParams("gametype", "1");
    pendingStart = request;
    NetworkHandler::getInstance()->sendRequest(request);
}

// The ok flag is not what decides: the reply's shape says where the stage's data comes from.
void GameManager::onStageLoadCompleted(bool ok, const rapidjson::Document& reply, bool onItsScene) {
    pendingStart = nullptr;
    UserInfo* user = UserInfo::getInstance();
    if (!onItsScene) {
        // The player has moved on; the stage does not open behind their back.
        if (const rapidjson::Value* items = objectMember(reply, "items")) user->setUserItem(*items);
        return;
    }
    hideProgress();
    countStageStart();
    // Without a wand the player goes back to the map, where wands are on offer.
    if (!user->hasWandToPlay()) {
        episodeLoading(user->getCurrentEpisode());
        return;
    }
    // A refusal, or a stage that cannot be opened, goes back to the map too, keeping every wand,
    // and says so.
    if (!openStage(reply, ok)) {
        loadEpisode(user->getCurrentEpisode(), reasonOf(ok, reply));
        return;
    }
    spendWand();
}

void GameManager::countStageStart() {
    loom::Settings* settings = loom::Settings::getInstance();
    settings->setInt("stage_interstitial",
                     StoredNumber::read("stage_interstitial", 0, GameRanges::kCount) + 1);
    settings->flush();
}

bool GameManager::openStage(const rapidjson::Document& reply, bool fromServer) {
    UserInfo* user = UserInfo::getInstance();
    const StageStartPlan plan = StageStartPlan::read(fromServer, reply, loadingStage);
    if (const rapidjson::Value* items = objectMember(reply, "items")) user->setUserItem(*items);
    if (plan.refused) return false;
    // A retry goes on from the time the last cleared step was reached; a fresh start from 0.
    const int playTime = stageInfo ? stageInfo->stepClearTime : 0;
    if (!prepareStageInfo(plan.definition, plan.playCount)) return false;
    stageInfo->answer = plan.answer;
    stageInfo->episode = user->getCurrentEpisode();
    stageInfo->step = loadingStep;
    stageInfo->playIdx = plan.playIdx;
    stageInfo->clearState = plan.clearState;
    stageInfo->playTime = playTime;
    if (switchScene(SCENE_STAGE)) return true;
    stageInfo = nullptr;
    return false;
}

// Builds the stage's data, or updates the kept one on a retry. A definition that cannot be played
// opens nothing: the data is dropped, so the next load starts afresh.
bool GameManager::prepareStageInfo(const std::string& definition, int playCount) {
    if (stageInfo)
        stageInfo->onUpdateInfo(loadingStage, definition, loadingStep, playCount);
    else
        stageInfo = StageInfo::create(loadingStage, definition, loadingStep, playCount);
    if (stageInfo && stageInfo->isPlayable()) return true;
    stageInfo = nullptr;
    return false;
}

void GameManager::spendWand() {
    UserInfo* user = UserInfo::getInstance();
    if (user->membershipType != 0) return;
    const int left = user->brush - 1;
    // Full wands had no refill running: this one starts it, and the stored start goes with it so
    // that a later catch-up counts from here rather than from some older moment.
    if (user->brushTime == -1 && left < user->brushMax) {
        user->brushTime = 0;
        user->storeBrushTime();
    }
    user->setUserBrush(left);
}

// -------------------------------------------------------------------------------------- jigsaw

void GameManager::puzzleLoading(int jigsawStage, int step) {
    if (isStartPending()) return;
    showProgress(true);
    loadingStep = step;
    loadingStage = jigsawStage;
    NetworkRequest* request =
        NetworkRequest::create("puzzle/postPuzzleStart", replyTo(&GameManager::puzzleLoadCompleted), true);
    request->addParams("stage", StringUtil::getItoS(jigsawStage));
    request->addParams("step", StringUtil::getItoS(step));
    pendingStart = request;
    NetworkHandler::getInstance()->sendRequest(request);
}

void GameManager::puzzleLoadCompleted(bool ok, const rapidjson::Document& reply, bool onItsScene) {
    pendingStart = nullptr;
    if (!onItsScene) return;
    hideProgress();
    // A jigsaw the server refused does not open; the player stays where they are and is told.
    if (isRefusal(ok, reply)) {
        showStartNotice(reasonOf(ok, reply));
        return;
    }
    if (GameConfig::getInstance()->getPuzzleEpisode(loadingStage) >= 1)
        switchScene(SCENE_PUZZLE, loadingStage, loadingStep);
}
