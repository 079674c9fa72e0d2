/*
 * Builds the world the purchase tests run in and drives it frame by frame. SetUp resets the shared
 * singletons, points the network handler at a loopback server and starts the purchase service;
 * TearDown undoes this before the fixture's members go away. Tests start a purchase, then pump
 * frames until a condition holds, because store outcomes and server replies arrive while frames
 * run. The helpers read results from the server's request list, the scene, the stored settings and
 * the activity's call records.
 */
#include "PurchaseTestFixture.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "core/DatabaseUtil.h"
#include "core/GameManager.h"
#include "core/NetworkHandler.h"
#include "core/PaymentConfig.h"
#include "core/TimerUtil.h"
#include "engine/core/Log.h"
#include "engine/services/HttpClient.h"
#include "foundation/AppActivityBridge.h"
#include "foundation/EncryptUtil.h"

void PurchaseTest::SetUp() {
    // The environment comes first because the singletons reset below work inside it; TearDown lets
    // it go last.
    env = std::make_unique<TestEnvironment>();
    loom::FileUtils::getInstance()->setSearchPaths({GK_ASSETS_DIR});
    gk::StandInActivity::reset();
    gk::StandInActivity::setNetworkConnected(true);
    m_InappCallback = nullptr;
    EncryptUtil::setKey("KWORMZEB");
    TimerUtil::getInstance()->initTimer();
    UserInfo::destroyInstance();
    DatabaseUtil::destroyInstance();
    DatabaseUtil::getInstance()->init();
    user = UserInfo::getInstance();
    user->userId = "player-7";
    user->userKey = "user-key-7";
    user->userIdx = "77";
    user->coin = 100;
    user->piece = 0;
    user->brushMax = 5;
    user->brush = 3;
    NetworkHandler* handler = NetworkHandler::getInstance();
    handler->initNetwork();
    // Address, session key and state are set by hand, so a test starts signed in without having
    // sent a connect.
    handler->endpointUrl = server.endpoint();
    handler->sessionKey = "session-1";
    handler->state = NET_READY;
    GameManager::getInstance()->changeScene(SCENE_EPISODE);
    frame();
    // The probe takes over after the scene change and its frame, so a reload asked for during
    // those is not counted.
    TimerUtil::setPlayerStateLoader(&reloads);
    PaymentConfig::initPayment();
    IapUtil::destroyInstance();
    iap = IapUtil::getInstance();
    iap->init();
    // Capture starts once the setup is done, so the log holds what the test itself causes.
    loom::setLogCapture(&log);
    loom::EventDispatcher* dispatcher = loom::Director::getInstance()->getEventDispatcher();
    for (const char* name : {"update_userinfo", "update_items"})
        listeners.push_back(
            dispatcher->addCustomListener(name, [this, name](loom::CustomEvent*) { ++events[name]; }));
}

void PurchaseTest::TearDown() {
    // The log text belongs to the fixture, so the capture must end before the fixture is
    // destroyed.
    loom::setLogCapture(nullptr);
    listeners.clear();
    NetworkHandler::getInstance()->initNetwork();
    NetworkHandler::getInstance()->clearPurchaseInProgress = nullptr;
    // The loader pointer refers to the probe inside this fixture. Handing the role back keeps it
    // from dangling after the test.
    TimerUtil::setPlayerStateLoader(GameManager::getInstance());
    IapUtil::destroyInstance();
    m_InappCallback = nullptr;
    gk::StandInActivity::reset();
    UserInfo::destroyInstance();
    DatabaseUtil::destroyInstance();
    env.reset();
}

// The activity is pumped first, so an outcome it delivers is seen by the engine in the same frame.
void PurchaseTest::frame() {
    gk::StandInActivity::pump();
    loom::Director::getInstance()->mainLoop(1.0 / 60);
}

// The condition is tested after a frame, so at least one frame runs even if it already holds. The
// default cap of 3000 frames is 50 seconds of game time, with a sleep of at least a millisecond
// between frames.
bool PurchaseTest::pumpUntil(const std::function<bool()>& done, int frameCap) {
    for (int i = 0; i < frameCap; ++i) {
        frame();
        if (done()) return true;
        // A loopback server on another thread gets time to answer.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

void PurchaseTest::frames(int count) {
    for (int i = 0; i < count; ++i) frame();
}

bool PurchaseTest::serverSawBuys(size_t count) {
    return pumpUntil([&] {
        // Having received a request does not mean its reply was handled. Waiting for no pending
        // HTTP request and an empty queue as well lets a test check the effects of the answer.
        return buysSeen().size() >= count && loom::HttpClient::getInstance()->getPendingCount() == 0 &&
               !NetworkHandler::getInstance()->hasQueue();
    });
}

std::vector<ReceivedRequest> PurchaseTest::buysSeen() const {
    std::vector<ReceivedRequest> buys;
    for (const ReceivedRequest& request : server.received())
        if (request.cmd == kBuy) buys.push_back(request);
    return buys;
}

void PurchaseTest::buy(const std::string& productId, int method, int offer) {
    iap->buyProduct(
        productId, [this] { ++completions; }, method, offer);
}

std::string PurchaseTest::receiptJson(const std::string& orderId, const std::string& productId) {
    // The order id is part of the payload and token, so receipts for different orders differ in
    // those too. The texts are joined without escaping, so the ids must not contain quotes or
    // backslashes.
    return "{\"orderid\":\"" + orderId + "\",\"payload\":\"cGF5bG9hZC0" + orderId +
           "\",\"signature\":\"c2lnbmF0dXJl\",\"token\":\"dG9rZW4t" + orderId + "\",\"productid\":\"" +
           productId + "\"}";
}

NoticePopup* PurchaseTest::noticeOnScreen() const {
    loom::Scene* scene = GameManager::getInstance()->getCurrentScene();
    if (!scene) return nullptr;
    for (loom::Node* child : scene->getChildren())
        if (auto* notice = dynamic_cast<NoticePopup*>(child))
            if (!notice->isClosing()) return notice;
    return nullptr;
}

int PurchaseTest::noticeKind() const {
    NoticePopup* notice = noticeOnScreen();
    return notice ? notice->getPopupType() : 0;
}

bool PurchaseTest::progressShown() const {
    loom::Scene* scene = GameManager::getInstance()->getCurrentScene();
    return scene && scene->getChildByTag(GameManager::kProgressTag);
}

bool PurchaseTest::noticeClosed() {
    // The cap of 600 frames gives the notice ten seconds of game time to close.
    return pumpUntil([this] { return noticeOnScreen() == nullptr; }, 600);
}

std::vector<PendingReceipts::Entry> PurchaseTest::pendingReceipts() {
    // A new object loads from storage, so this shows what was saved and not what the running
    // service holds in memory.
    PendingReceipts kept;
    kept.load();
    return kept.entries();
}

std::string PurchaseTest::storedPaymentInfo() {
    return loom::Settings::getInstance()->getString(IapUtil::kPendingPurchaseKey, "");
}

void PurchaseTest::restartPurchases() {
    // Reloading before the new service starts makes it see what reached the file. The player and
    // the network state are left as they are, so this restarts purchases, not the whole app.
    loom::Settings::getInstance()->reload();
    IapUtil::destroyInstance();
    iap = IapUtil::getInstance();
    iap->init();
}

bool PurchaseTest::signIn() {
    server.script("mobile/connect",
                  {ServerReply::json(R"({"packet_status":0,"useridx":"77","userkey":"user-key-7",)"
                                     R"("userid":"player-7","sessionkey":"session-2"})")});
    // The reply repeats the player's present gold, pieces and wand maximum, so signing in does not
    // alter balances a test has set up.
    server.script("getUserInfoAll", {ServerReply::json(R"({"packet_status":0,"useridx":"77","coin":)" +
                                                       std::to_string(user->coin) + R"(,"piece":)" +
                                                       std::to_string(user->piece) + R"(,"brushmax":)" +
                                                       std::to_string(user->brushMax) + "}")});
    // The count is taken before connecting, so an earlier getUserInfoAll cannot satisfy the wait.
    const size_t before = server.commands().size();
    GameManager::getInstance()->connect();
    return heard("getUserInfoAll", before);
}

bool PurchaseTest::syncWithServer() {
    // The row is written with sync 0 to stand for an unsent record. Replacing an existing row lets
    // a test call this more than once.
    DatabaseUtil::getInstance()->execute(
        "INSERT OR REPLACE INTO tbl_stage (stage, episode, play1count, sync) VALUES (3, 1, 1, 0)", true);
    const size_t before = server.commands().size();
    // Called on the game manager directly, because the registered loader is the probe, which just
    // notes the request.
    GameManager::getInstance()->onLoadUserInfo(1);
    return heard("mobile/sync", before);
}

bool PurchaseTest::heard(const std::string& cmd, size_t after) {
    return pumpUntil([&] {
        const std::vector<std::string> commands = server.commands();
        // The start is limited to the list's size, so the search never begins past its end. With 4
        // earlier commands, it looks from the fifth on.
        return std::find(commands.begin() + static_cast<long>(std::min(after, commands.size())),
                         commands.end(), cmd) != commands.end() &&
               loom::HttpClient::getInstance()->getPendingCount() == 0;
    });
}

std::vector<gk::ActivityCallRecord> PurchaseTest::callsOf(const std::string& method) {
    std::vector<gk::ActivityCallRecord> found;
    for (const gk::ActivityCallRecord& record : gk::StandInActivity::records())
        if (record.method == method) found.push_back(record);
    return found;
}
