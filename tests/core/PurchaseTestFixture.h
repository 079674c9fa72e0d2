#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bridge/StandInActivity.h"
#include "core/IapUtil.h"
#include "core/NoticePopup.h"
#include "core/PendingReceipts.h"
#include "core/PlayerStateLoader.h"
#include "core/UserInfo.h"
#include "engine/Engine.h"
#include "network/LoopbackGameServer.h"
#include "support/TestEnvironment.h"

// Counts the player-state reloads asked for, in place of the game manager.
class ReloadProbe : public PlayerStateLoader {
public:
    void onLoadUserInfo(int mode) override { modes.push_back(mode); }
    SceneType getCurrentSceneType() const override { return SCENE_EPISODE; }
    std::vector<int> modes;
};

// Purchases from a fresh launch: the stand-in activity online with its store, the game server on
// a loopback port, a signed-in player with 100 gold and 3 of 5 wands, the catalogue filled, the
// map on screen, the purchase service started, and the log captured so a test can show that no
// receipt reached it.
class PurchaseTest : public ::testing::Test {
protected:
    static constexpr const char* kBuy = "payment/postBuyProduct";

    void SetUp() override;
    void TearDown() override;

    // One frame of the host: the activity's outcomes, then the engine.
    static void frame();
    // Frames until `done`; false when it never came.
    static bool pumpUntil(const std::function<bool()>& done, int frameCap = 3000);
    static void frames(int count);
    // Until the server has read `count` purchase requests and answered them.
    bool serverSawBuys(size_t count);
    std::vector<ReceivedRequest> buysSeen() const;

    // A store purchase of the product, or a gold or piece one, with a completion that counts.
    void buy(const std::string& productId, int method, int offer = 0);
    // The store purchase of `productId` answered by the store with this receipt.
    static std::string receiptJson(const std::string& orderId, const std::string& productId);

    NoticePopup* noticeOnScreen() const;
    int noticeKind() const;  // 0 when none is open
    bool progressShown() const;
    // Until the open notice has closed by itself.
    bool noticeClosed();
    // The receipts kept for the server, as the next launch reads them back.
    static std::vector<PendingReceipts::Entry> pendingReceipts();
    // The stored setting that keeps them, as it stands in the settings file.
    static std::string storedPaymentInfo();
    // The app closed and opened again: the settings read back from the file, the purchase service
    // new.
    void restartPurchases();
    // The sign-in the sign-in scene makes, answered by the server with the player's ids, a new
    // session and the player's balances; returns once the player's state is loaded.
    bool signIn();
    // A stage played offline left a record, and the next request brings the sync; returns once
    // the server has answered the sync.
    bool syncWithServer();
    static std::vector<gk::ActivityCallRecord> callsOf(const std::string& method);
    int eventCount(const std::string& name) { return events[name]; }

    std::unique_ptr<TestEnvironment> env;
    LoopbackGameServer server;
    IapUtil* iap = nullptr;
    UserInfo* user = nullptr;
    ReloadProbe reloads;
    int completions = 0;
    std::string log;
    std::map<std::string, int> events;

private:
    // Until the server has answered `cmd`, sent after the first `after` commands.
    bool heard(const std::string& cmd, size_t after);

    std::vector<loom::RefPtr<loom::CustomListener>> listeners;
};
