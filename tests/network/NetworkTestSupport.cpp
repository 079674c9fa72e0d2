/*
 * Builds the world each network test runs in and tears it down again, and gives tests ways to
 * queue requests and wait for their outcome. Setup resets the singletons, signs a player in and
 * points the handler at the loopback server. A queued request then moves as frames are pumped, and
 * its callback appends to the caller's vector. Waiting is done by pumping frames until a condition
 * holds, since nothing here blocks.
 */
#include "NetworkTestSupport.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/services/HttpClient.h"

namespace {

std::string compact(const rapidjson::Document& document) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    document.Accept(writer);
    return buffer.GetString();
}

}  // namespace

void NetworkTest::SetUp() {
    env = std::make_unique<TestEnvironment>();
    gk::StandInActivity::reset();
    gk::StandInActivity::setNetworkConnected(true);
    EncryptUtil::setKey("KWORMZEB");
    // The singletons go before the database is opened again, so no player or row from an earlier
    // test is carried over.
    UserInfo::destroyInstance();
    DatabaseUtil::destroyInstance();
    DatabaseUtil::getInstance()->init();
    UserInfo* user = UserInfo::getInstance();
    user->userId = "player-7";
    user->userKey = "user-key-7";
    user->userIdx = "77";
    handler = NetworkHandler::getInstance();
    handler->endpointUrl = server.endpoint();
    handler->sessionKey = "session-1";
    // A login the server takes brings a new session.
    server.setDefault("login", ServerReply::json("{\"packet_status\":0,\"sessionkey\":\"session-2\"}"));
    manager = GameManager::getInstance();
    manager->changeScene(SCENE_EPISODE);
    loom::Director::getInstance()->mainLoop(1.0 / 60);
    loom::EventDispatcher* events = loom::Director::getInstance()->getEventDispatcher();
    lostListener = events->addCustomListener("lost_connect", [this](loom::CustomEvent*) { ++lostConnects; });
    lostRetryListener =
        events->addCustomListener("lost_connect_retry", [this](loom::CustomEvent*) { ++lostConnectRetries; });
}

void NetworkTest::TearDown() {
    // The handler is not destroyed here, so its state and the purchase hook a test may have set
    // are cleared by hand. The engine in env goes last, after all that was built on it.
    handler->initNetwork();
    handler->clearPurchaseInProgress = nullptr;
    gk::StandInActivity::reset();
    UserInfo::destroyInstance();
    DatabaseUtil::destroyInstance();
    env.reset();
}

NetworkRequest* NetworkTest::makeRequest(const std::string& cmd, bool offlineCapable,
                                         std::vector<Heard>* heard) {
    // The callback keeps the bare pointer, so the vector must outlive the request. Null is allowed
    // and drops the answer.
    return NetworkRequest::create(
        cmd,
        [heard](bool ok, const rapidjson::Document& reply) {
            if (heard) heard->push_back({ok, compact(reply)});
        },
        offlineCapable);
}

NetworkRequest* NetworkTest::queueRequest(const std::string& cmd, bool offlineCapable,
                                          std::vector<Heard>* heard) {
    NetworkRequest* request = makeRequest(cmd, offlineCapable, heard);
    handler->sendRequest(request);
    return request;
}

void NetworkTest::polls(int count) {
    // The condition itself counts down once per check: polls(2) starts at 60 and ends on the 60th
    // check, while polls(0) ends on the first.
    int frames = count * kFramesPerPoll;
    gktest::pumpFramesUntil([&frames] { return --frames <= 0; });
}

bool NetworkTest::serverSaw(size_t count) {
    return pumpUntil([&] {
        // More requests than asked for also pass, so a test that needs an exact number must check
        // it afterwards.
        return server.received().size() >= count && loom::HttpClient::getInstance()->getPendingCount() == 0;
    });
}

bool NetworkTest::queueDrained() {
    return pumpUntil(
        [&] { return !handler->hasQueue() && loom::HttpClient::getInstance()->getPendingCount() == 0; });
}

void NetworkTest::addUnsyncedStage(int stage) {
    // A sync of 0 marks the row as not yet sent.
    DatabaseUtil::getInstance()->execute(
        "INSERT OR REPLACE INTO tbl_stage (stage, episode, play1count, sync) VALUES (" +
            std::to_string(stage) + ", 1, 1, 0)",
        true);
}

int NetworkTest::rowCount(const std::string& sql) {
    return DatabaseUtil::getInstance()->getValue(sql);
}

NoticePopup* NetworkTest::noticeOnScreen() const {
    loom::Scene* scene = manager->getCurrentScene();
    if (!scene) return nullptr;
    for (loom::Node* child : scene->getChildren())
        if (auto* notice = dynamic_cast<NoticePopup*>(child)) return notice;
    return nullptr;
}
