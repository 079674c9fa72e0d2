#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LoopbackGameServer.h"
#include "bridge/StandInActivity.h"
#include "core/DatabaseUtil.h"
#include "core/GameManager.h"
#include "core/NetworkHandler.h"
#include "core/NetworkRequest.h"
#include "core/NoticePopup.h"
#include "core/UserInfo.h"
#include "engine/Engine.h"
#include "foundation/EncryptUtil.h"
#include "support/FramePump.h"
#include "support/TestEnvironment.h"

// What one request's callback heard, in order.
struct Heard {
    bool ok;
    std::string reply;  // the reply as compact JSON
};

// The request queue against a loopback game server: a fresh engine, writable folder and local
// store, a signed-in player with a session, the stand-in activity online, the map on screen, and
// the lost-connection events counted.
class NetworkTest : public ::testing::Test {
protected:
    static constexpr int kFramesPerPoll = 30;

    void SetUp() override;
    void TearDown() override;

    // A request for the queue whose callback writes into `heard`.
    NetworkRequest* makeRequest(const std::string& cmd, bool offlineCapable, std::vector<Heard>* heard);
    NetworkRequest* queueRequest(const std::string& cmd, bool offlineCapable, std::vector<Heard>* heard);

    // Frames until `done`, for a server on another thread; false when it never came.
    static bool pumpUntil(const std::function<bool()>& done) { return gktest::pumpFramesUntil(done); }
    // Whole polls of the queue, waiting for the server between frames.
    static void polls(int count);
    // Until the server has read `count` requests and the engine holds no transfer.
    bool serverSaw(size_t count);
    // Until nothing is in flight and the queue is empty.
    bool queueDrained();

    // A record the server has not heard of yet.
    static void addUnsyncedStage(int stage);
    static int rowCount(const std::string& sql);
    NoticePopup* noticeOnScreen() const;

    std::unique_ptr<TestEnvironment> env;
    LoopbackGameServer server;
    NetworkHandler* handler = nullptr;
    GameManager* manager = nullptr;
    int lostConnects = 0;
    int lostConnectRetries = 0;

private:
    loom::RefPtr<loom::CustomListener> lostListener;
    loom::RefPtr<loom::CustomListener> lostRetryListener;
};
