#include "core/NetworkHandler.h"

#include <algorithm>

#include "core/BuildSettings.h"
#include "core/DatabaseUtil.h"
#include "core/FailureRule.h"
#include "core/GameManager.h"
#include "core/NoticePopup.h"
#include "core/ReplyReader.h"
#include "core/RequestEnvelope.h"
#include "core/UserInfo.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/events/EventDispatcher.h"
#include "engine/services/HttpClient.h"
#include "engine/services/HttpRequest.h"
#include "foundation/AppActivityBridge.h"
#include "foundation/EncryptUtil.h"
#include "foundation/JsonUtil.h"
#include "foundation/StringUtil.h"

int NetworkHandler::m_ReconnectStatus = 0;

namespace {

constexpr float kPollInterval = 0.5f;
constexpr const char* kPollKey = "network_check_queue";
constexpr float kHttpTimeout = 60;
// Polls between two looks at the loading overlay after a retry (about 5 s).
constexpr int kProgressWatchPolls = 10;

void dispatch(const char* event) {
    loom::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(event, nullptr);
}

bool hasUserIds() {
    const UserInfo* user = UserInfo::getInstance();
    return !user->userId.empty() && !user->userKey.empty();
}

}  // namespace

NetworkHandler* NetworkHandler::getInstance() {
    static NetworkHandler* instance = new NetworkHandler();
    // A director reset drops every schedule; take the poll up again.
    instance->schedulePoll();
    return instance;
}

NetworkHandler::NetworkHandler() {
    endpointUrl = BuildSettings::getInstance()->serverEndpoint;
    // Tests start the engine over: requests of the old screens must not outlive them.
    loom::Director::addResetHook([this] { startOver(); });
}

void NetworkHandler::schedulePoll() {
    loom::Scheduler* scheduler = loom::Director::getInstance()->getScheduler();
    if (!scheduler->isScheduled(kPollKey, this))
        scheduler->schedule([this](float) { onCheckQueue(); }, this, kPollInterval, false, kPollKey);
}

void NetworkHandler::startOver() {
    initNetwork();
    queueCommand = nullptr;
    sessionKey.clear();
    state = NET_READY;
    progressWatch = 0;
    endpointUrl = BuildSettings::getInstance()->serverEndpoint;
}

// ------------------------------------------------------------------------------ queue control

void NetworkHandler::initNetwork() {
    clearQueue();
    signInFailed = false;
    signInTries = 0;
    failCount = 0;
    reconnectCount = 0;
    m_ReconnectStatus = 0;
}

void NetworkHandler::reset() {
    initNetwork();
}

void NetworkHandler::reconnect() {
    failCount = 0;
    ++reconnectCount;
    m_ReconnectStatus = 0;
    progressWatch = 1;
    resumeQueueCommand();
}

void NetworkHandler::sendRequest(NetworkRequest* request) {
    if (!request || isQueued(request)) return;
    queue.emplace_back(request);
}

void NetworkHandler::clearQueue() {
    std::vector<loom::RefPtr<NetworkRequest>> dropped;
    dropped.swap(queue);
    for (const loom::RefPtr<NetworkRequest>& request : dropped) request->cancelTransfer();
}

bool NetworkHandler::isQueued(const NetworkRequest* request) const {
    return std::any_of(queue.begin(), queue.end(),
                       [request](const loom::RefPtr<NetworkRequest>& entry) { return entry == request; });
}

// ---------------------------------------------------------------------------------- envelope

void NetworkHandler::transmit(NetworkRequest* request) {
    if (!request) return;
    loom::RefPtr<NetworkRequest> held(request);
    request->status = REQUEST_SENT;
    RequestEnvelope::stamp(*request, sessionKey);
    if (!DatabaseUtil::getInstance()->canUse()) request->offlineCapable = false;
    if (checkInternetConnected())
        post(request);
    else
        answerOffline(request);
}

void NetworkHandler::post(NetworkRequest* request) {
    // A resend replaces whatever of the request may still be under way.
    request->cancelTransfer();
    loom::HttpRequest* http = loom::HttpRequest::create();
    http->setUrl(endpointUrl);
    http->setMethod(loom::HttpRequest::Method::Post);
    http->setBody(RequestEnvelope::body(*request));
    http->setTag(request->cmd);
    http->setConnectTimeout(kHttpTimeout);
    http->setReadTimeout(kHttpTimeout);
    // The request stays alive while its reply is on the way, even when the queue lets it go.
    loom::RefPtr<NetworkRequest> waiting(request);
    http->setCompletion([this, waiting](const loom::HttpResponse& response) {
        onHttpRequestCompleted(waiting.get(), response);
    });
    request->transfer = http;
    loom::HttpClient::getInstance()->send(http);
}

void NetworkHandler::answerOffline(NetworkRequest* request) {
    // The local store hears every command: it may change local records even when the sender
    // cannot do without the server.
    DatabaseUtil::getInstance()->send(request->params);
    request->status = REQUEST_DONE;
    if (request->offlineCapable) {
        request->deliver(false, JsonUtil::emptyObject());
        return;
    }
    GameManager* manager = GameManager::getInstance();
    manager->hideProgress();
    manager->showPopup(NoticePopup::create(POPUP_INTERNET_CHECK, "", nullptr), true);
    if (clearPurchaseInProgress) clearPurchaseInProgress();
    if (request->hearsOffline) request->deliver(false, JsonUtil::emptyObject());
}

void NetworkHandler::answerLocally(NetworkRequest* request) {
    DatabaseUtil::getInstance()->send(request->params);
    request->status = REQUEST_DONE;
    request->deliver(false, JsonUtil::emptyObject());
}

// ----------------------------------------------------------------------------------- replies

void NetworkHandler::onHttpRequestCompleted(NetworkRequest* request, const loom::HttpResponse& response) {
    loom::RefPtr<NetworkRequest> held(request);
    request->transfer = nullptr;
    // Only a request in flight waits for this reply.
    if (request->status != REQUEST_SENT) return;
    rapidjson::Document reply;
    const ReplyKind kind = ReplyReader::read(response, EncryptUtil::decrypt, reply);
    switch (ReplyReader::forCommand(request->cmd, kind, reply)) {
        case ReplyKind::Unreachable:
            onUnreachable(request);
            break;
        case ReplyKind::Failed:
            onFailure(request);
            break;
        case ReplyKind::SessionExpired:
            onSessionExpired(request);
            break;
        case ReplyKind::Answered:
            onAnswered(request, reply);
            break;
    }
}

void NetworkHandler::onUnreachable(NetworkRequest* request) {
    GameManager::getInstance()->hideProgress();
    if (request->offlineCapable) {
        answerLocally(request);
        return;
    }
    raiseLostConnect(request, false);
}

void NetworkHandler::onSessionExpired(NetworkRequest* request) {
    sessionKey.clear();
    state = NET_LOGIN_NEEDED;
    // Goes again once the login has brought a new session.
    request->status = REQUEST_QUEUED;
}

void NetworkHandler::onAnswered(NetworkRequest* request, const rapidjson::Document& reply) {
    failCount = 0;
    reconnectCount = 0;
    // A request that needs the session got through: the session works.
    if (!FailureRule::isSignIn(request->cmd)) signInTries = 0;
    request->status = REQUEST_DONE;
    request->deliver(true, reply);
    // The game manager has taken the sign-in's session and ids by now.
    if (request->cmd == "mobile/connect" && JsonUtil::getInt(reply, "packet_status", -1) == 0 &&
        !sessionKey.empty())
        signedInOrSynced();
}

void NetworkHandler::onFailure(NetworkRequest* request) {
    FailureFacts facts;
    facts.command = request->cmd;
    facts.sessionKnown = !sessionKey.empty();
    facts.offlineCapable = request->offlineCapable;
    facts.failCount = failCount + 1;
    facts.reconnectCount = reconnectCount;
    const FailureStep step = FailureRule::decide(facts);
    if (step == FailureStep::WaitForLogin) {
        state = NET_LOGIN_NEEDED;
        request->status = REQUEST_QUEUED;
        return;
    }
    failCount = facts.failCount;
    if (step == FailureStep::SendAgain) {
        request->status = REQUEST_RESEND;
        // The poll only resends what is queued; the direct commands go again here, the sync too,
        // which would otherwise hold the queue in its syncing state.
        if (FailureRule::isDirectCommand(request->cmd)) request->send();
        return;
    }
    GameManager::getInstance()->hideProgress();
    if (step == FailureStep::AnswerLocally)
        answerLocally(request);
    else
        raiseLostConnect(request, step == FailureStep::LostForGood);
}

void NetworkHandler::raiseLostConnect(NetworkRequest* request, bool forGood) {
    m_ReconnectStatus = 1;
    request->status = forGood ? REQUEST_ABORT : REQUEST_RESEND;
    dispatch(forGood ? "lost_connect_retry" : "lost_connect");
}

// -------------------------------------------------------------------------------------- poll

void NetworkHandler::onCheckQueue() {
    if (m_ReconnectStatus == 1) return;
    watchProgress();
    // Sync, connect and login only happen while some request waits.
    if (queue.empty()) return;
    switch (state) {
        case NET_READY:
            if (needsSync() && !(signInFailed && !hasUserIds()))
                state = NET_SYNC_NEEDED;
            else
                serveQueue();
            break;
        case NET_SYNC_NEEDED:
            startSync();
            break;
        case NET_CONNECT_NEEDED:
            startConnect();
            break;
        case NET_LOGIN_NEEDED:
            startLogin();
            break;
        case NET_WAITING:
        case NET_SYNCING:
            break;
    }
}

void NetworkHandler::watchProgress() {
    if (progressWatch < 1) return;
    const int polls = progressWatch++;
    if (polls < kProgressWatchPolls) return;
    progressWatch = 1;
    if (queue.empty()) {
        GameManager::getInstance()->hideProgress();
        progressWatch = 0;
    }
}

bool NetworkHandler::needsSync() {
    return DatabaseUtil::getInstance()->hasSync() && checkInternetConnected();
}

void NetworkHandler::serveQueue() {
    // Every request in flight counts, wherever it stands, so two are never out at once.
    int inFlight = 0;
    bool unlinked = false;
    for (auto entry = queue.begin(); entry != queue.end();) {
        if ((*entry)->status == REQUEST_DONE && !unlinked) {
            // One answered request leaves per poll.
            entry = queue.erase(entry);
            unlinked = true;
            continue;
        }
        if ((*entry)->status == REQUEST_SENT) ++inFlight;
        ++entry;
    }
    if (inFlight >= m_ProcessingMaxCount || static_cast<int>(queue.size()) <= inFlight) return;
    // Sending may answer at once from the local store, and a callback may queue more requests or
    // empty the queue: walk a copy, and skip what has left the queue meanwhile.
    const std::vector<loom::RefPtr<NetworkRequest>> waiting = queue;
    for (const loom::RefPtr<NetworkRequest>& request : waiting) {
        if (!isQueued(request.get())) continue;
        if (request->status == REQUEST_ABORT) {
            clearQueue();
            return;
        }
        const bool sendable = request->status == REQUEST_QUEUED || request->status == REQUEST_RESEND;
        if (sendable && inFlight < m_ProcessingMaxCount) {
            ++inFlight;
            request->send();
        }
    }
}

void NetworkHandler::startSync() {
    // The connection may have gone since the sync was found needed: serve the queue from the local
    // store, and sync once the connection is back.
    if (!checkInternetConnected()) {
        state = NET_READY;
        serveQueue();
        return;
    }
    if (!hasUserIds()) {
        state = NET_CONNECT_NEEDED;
        return;
    }
    state = NET_SYNCING;
    const UserInfo* user = UserInfo::getInstance();
    DatabaseUtil* store = DatabaseUtil::getInstance();
    NetworkRequest* sync = NetworkRequest::create(
        "mobile/sync", [this](bool ok, const rapidjson::Document& reply) { onSyncCompleted(ok, reply); },
        false);
    sync->addParams("puzzle", StringUtil::getItoS(user->puzzleCount));
    sync->addParams("stage", StringUtil::getItoS(user->bestStage));
    sync->addParams("brush", StringUtil::getItoS(user->brush));
    sync->addParams("stagelist", store->getStageList());
    sync->addParams("puzzlelist", store->getPuzzleList());
    sync->addParams("itemuse", store->getItemList());
    sync->addParams("userkey", user->userKey);
    sync->addParams("userid", user->userId);
    sync->addParams("devicetype", RequestEnvelope::deviceType());
    sync->addParams("deviceid", getUniqueIdentifier());
    sync->addParams("playerid", user->playerId);
    sync->addParams("maxepisode", StringUtil::getItoS(static_cast<int>(user->episodes.size())));
    sendQueueCommand(sync);
}

void NetworkHandler::startConnect() {
    if (!takeSignInTry()) return;
    state = NET_WAITING;
    GameManager::getInstance()->connect();
}

void NetworkHandler::startLogin() {
    if (!hasUserIds()) {
        state = NET_CONNECT_NEEDED;
        return;
    }
    // A login could not go out: the local store answers meanwhile, and the login waits for the
    // connection to come back.
    if (!checkInternetConnected()) {
        serveQueue();
        return;
    }
    if (!takeSignInTry()) return;
    state = NET_WAITING;
    const UserInfo* user = UserInfo::getInstance();
    NetworkRequest* login = NetworkRequest::create(
        "login", [this](bool ok, const rapidjson::Document& reply) { onLoginCompleted(ok, reply); }, false);
    login->addParams("userid", user->userId);
    login->addParams("userkey", user->userKey);
    login->addParams("devicetype", RequestEnvelope::deviceType());
    sendQueueCommand(login);
}

// The sign-ins used up, the connection counts as lost for good, as after a login that kept failing.
bool NetworkHandler::takeSignInTry() {
    if (signInTries >= m_FailMaxCount) {
        GameManager::getInstance()->hideProgress();
        m_ReconnectStatus = 1;
        dispatch("lost_connect_retry");
        return false;
    }
    ++signInTries;
    return true;
}

void NetworkHandler::signedInOrSynced() {
    // Held for the call: the hook may be replaced while it runs.
    const std::function<void()> hook = afterSignInOrSync;
    if (hook) hook();
}

void NetworkHandler::sendQueueCommand(NetworkRequest* request) {
    queueCommand = request;
    request->send();
}

// A sync or login that met a lost connection is made afresh once the player retries.
void NetworkHandler::resumeQueueCommand() {
    if (!queueCommand || queueCommand->status != REQUEST_RESEND) return;
    state = queueCommand->cmd == "mobile/sync" ? NET_SYNC_NEEDED : NET_LOGIN_NEEDED;
    queueCommand = nullptr;
}

void NetworkHandler::onSyncCompleted(bool ok, const rapidjson::Document& reply) {
    queueCommand = nullptr;
    if (ok) {
        UserInfo* user = UserInfo::getInstance();
        if (user->userIdx.empty()) user->userIdx = JsonUtil::getStr(reply, "useridx", "");
        DatabaseUtil::getInstance()->syncComplete();
    }
    state = NET_READY;
    if (ok) signedInOrSynced();
}

void NetworkHandler::onLoginCompleted(bool ok, const rapidjson::Document& reply) {
    queueCommand = nullptr;
    if (ok) {
        state = NET_READY;
        sessionKey = JsonUtil::getStr(reply, "sessionkey", "");
        signedInOrSynced();
    } else if (checkInternetConnected()) {
        GameManager::getInstance()->changeScene(SCENE_LOGIN);
    }
}
