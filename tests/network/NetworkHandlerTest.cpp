/*
 * Drives the request queue in `handler` against the scripted loopback server and checks what is
 * sent, what the sender's callback hears and which notice the player gets. A test scripts replies
 * by command, queues requests, then pumps until a condition on the server, the callback records or
 * the notice counters holds, and reads the results after that. The server's records and the notice
 * counters keep growing through a test, so tests that loop over a table compare with counts taken
 * at the start of the round. Where a round can leave a paused queue behind, initNetwork() clears
 * the way for the next one.
 */
#include <algorithm>

#include "NetworkTestSupport.h"
#include "core/GameConfig.h"
#include "engine/services/HttpClient.h"

namespace {

const char* const kSuccess = "{\"packet_status\":0}";
// The HTTP status stays 200 and the failure is in the deciphered reply. That takes the path with
// counted resends; an HTTP error status takes another path, without them.
const ServerReply kServerFailure = ServerReply::json("{\"packet_status\":500}");

class NetworkHandlerTest : public NetworkTest {};

// ---------------------------------------------------------------------------------- envelope

TEST_F(NetworkHandlerTest, TheServerReadsTheParametersInOrderWithTheSessionVersionAndDeviceType) {
    GameConfig::m_Version = "1.4.2";
    std::vector<Heard> heard;
    NetworkRequest* request = queueRequest("stage/postStageStart", true, &heard);
    // Parameters added after queueing still go out, because the request isn't sent until the queue
    // is pumped.
    request->addParams("episode", "2");
    request->addParams("stage", "31");
    // A two-byte UTF-8 letter, quotes that JSON has to escape and signs with a meaning in a form
    // body: the value must come back byte for byte through JSON, cipher and URL encoding.
    request->addParams("name", "Mi\xC3\xA1 & \"friends\" +%=/?");
    ASSERT_TRUE(queueDrained());
    ASSERT_EQ(server.received().size(), 1u);
    const ReceivedRequest got = server.received()[0];
    EXPECT_TRUE(got.deciphered) << got.body;
    // rfind() from position 0 can match only at the start, so this is a "begins with" check.
    EXPECT_EQ(got.body.rfind("params=", 0), 0u);
    // The command comes first, then the sender's parameters in the order they were added, then the
    // three envelope members.
    EXPECT_EQ(got.keys(), (std::vector<std::string>{"cmd", "episode", "stage", "name", "sessionkey",
                                                    "version", "devicetype"}));
    EXPECT_EQ(got.cmd, "stage/postStageStart");
    EXPECT_EQ(got.param("name"), "Mi\xC3\xA1 & \"friends\" +%=/?");
    EXPECT_EQ(got.param("sessionkey"), "session-1");
    EXPECT_EQ(got.param("version"), "1.4.2");
    EXPECT_EQ(got.param("devicetype"), "3");
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_TRUE(heard[0].ok);
    EXPECT_EQ(heard[0].reply, kSuccess);
}

// The near misses each rule out a looser comparison: "Amazon" one that ignores case, "amazon " one
// that trims, "amazonapp" one that looks at the beginning only.
TEST_F(NetworkHandlerTest, DeviceTypeIsFourOnlyForTheStoreNamedExactlyAmazon) {
    const struct {
        const char* store;
        const char* deviceType;
    } cases[] = {{"amazon", "4"},  {"google", "3"},    {"Amazon", "3"},
                 {"amazon ", "3"}, {"amazonapp", "3"}, {"", "3"}};
    size_t seen = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.store);
        gk::StandInActivity::setFact("store", c.store);
        queueRequest("getRanking", false, nullptr);
        // A running total, since the server keeps the requests of earlier rounds: the first store
        // waits for 1 request, the sixth for 6.
        ASSERT_TRUE(serverSaw(++seen));
        EXPECT_EQ(server.received().back().param("devicetype"), c.deviceType);
        EXPECT_EQ(server.received().back().count("devicetype"), 1);
        // The round's reply has to be dealt with before the store name changes, or the next
        // request would queue behind it.
        ASSERT_TRUE(queueDrained());
    }
}

TEST_F(NetworkHandlerTest, AResentRequestCarriesEachEnvelopeMemberOnceWithTheCurrentSession) {
    // Two scripted failures, then the server's default success: the request is read three times.
    server.script("getUserInfo", {kServerFailure, kServerFailure});
    NetworkRequest* request = queueRequest("getUserInfo", false, nullptr);
    request->addParams("maxepisode", "36");
    ASSERT_TRUE(serverSaw(1));
    // Changed between the first send and its resends. A resend that kept the old envelope would
    // still carry session-1, and one that just appended a new envelope would repeat sessionkey,
    // version and devicetype.
    handler->sessionKey = "session-2";
    ASSERT_TRUE(serverSaw(3));
    // Comparing the whole list of keys catches a repeated member, which looking up a single value
    // would not.
    for (const ReceivedRequest& sent : server.received()) {
        EXPECT_EQ(sent.keys(),
                  (std::vector<std::string>{"cmd", "maxepisode", "sessionkey", "version", "devicetype"}));
    }
    EXPECT_EQ(server.received()[0].param("sessionkey"), "session-1");
    EXPECT_EQ(server.received()[2].param("sessionkey"), "session-2");
    ASSERT_TRUE(queueDrained());
}

// ----------------------------------------------------------------------------------- replies

TEST_F(NetworkHandlerTest, EachReplyEndsItsRequestTheWayItsStatusSays) {
    struct Case {
        const char* name;
        ServerReply reply;
        bool heardOk;  // the callback ran with true
        size_t sends;  // requests the server read before the queue moved on
    };
    // Three sends are the first one and two resends. Code 201 is no failure to the queue: it is
    // delivered as true after one send, and the sender has to look at the code. The status must be
    // a number, so the text "0" fails like a missing one, and a success that was not enciphered
    // fails as well.
    const Case cases[] = {
        {"success and nothing else", ServerReply::json(kSuccess), true, 1},
        {"a code the sender judges", ServerReply::json("{\"packet_status\":201,\"packet_reason\":\"no\"}"),
         true, 1},
        {"status as text", ServerReply::json("{\"packet_status\":\"0\"}"), false, 3},
        {"no status", ServerReply::json("{\"coin\":4}"), false, 3},
        {"server failure", kServerFailure, false, 3},
        {"not enciphered", ServerReply::raw(kSuccess), false, 3},
        {"tampered", ServerReply::raw("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"), false, 3},
        {"empty body", ServerReply::raw(""), false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.setDefault("getRanking", c.reply);
        const size_t before = server.received().size();
        const int lostBefore = lostConnects;
        std::vector<Heard> heard;
        queueRequest("getRanking", false, &heard);
        // Waits for either ending, so a row that ends the wrong way fails in the checks below and
        // not by running out of time.
        ASSERT_TRUE(pumpUntil([&] { return !heard.empty() || lostConnects > lostBefore; }));
        EXPECT_EQ(server.received().size() - before, c.sends);
        if (c.heardOk) {
            ASSERT_EQ(heard.size(), 1u);
            EXPECT_TRUE(heard[0].ok);
        } else {
            EXPECT_TRUE(heard.empty()) << "a failed reply never reaches the sender as a success";
            EXPECT_EQ(lostConnects, lostBefore + 1);
        }
        // A failed row leaves its request in a paused queue, which would keep the next row's
        // request from going out.
        handler->initNetwork();
    }
}

TEST_F(NetworkHandlerTest, ASuccessGivesTheParsedReplyAndClearsBothCounts) {
    // Both counts start above zero, otherwise the zeros at the end would prove nothing.
    handler->failCount = 2;
    handler->reconnectCount = 3;
    server.script("getUserInfo", {ServerReply::json("{\"packet_status\":0,\"coin\":120,\"name\":\"Mia\"}")});
    std::vector<Heard> heard;
    queueRequest("getUserInfo", false, &heard);
    ASSERT_TRUE(queueDrained());
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_TRUE(heard[0].ok);
    EXPECT_EQ(heard[0].reply, "{\"packet_status\":0,\"coin\":120,\"name\":\"Mia\"}");
    EXPECT_EQ(handler->failCount, 0);
    EXPECT_EQ(handler->reconnectCount, 0);
}

// ------------------------------------------------------------------------------ failures

TEST_F(NetworkHandlerTest, ThreeFailuresOfAQueuedRequestResendTwiceThenAskThePlayer) {
    // A default and not a script, so there is no number of resends at which the server would start
    // to succeed.
    server.setDefault("getUserInfoAll", kServerFailure);
    std::vector<Heard> heard;
    queueRequest("getUserInfoAll", false, &heard);
    ASSERT_TRUE(pumpUntil([&] { return lostConnects == 1; }));
    EXPECT_EQ(server.commands(), std::vector<std::string>(3, "getUserInfoAll"));
    EXPECT_EQ(NetworkHandler::m_ReconnectStatus, 1);
    EXPECT_TRUE(handler->hasQueue()) << "the request waits for the player's retry";
    EXPECT_TRUE(heard.empty());
    NoticePopup* notice = noticeOnScreen();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getPopupType(), POPUP_LOST_CONNECT);
    // Further polls give the queue the chance to send a fourth time; the count must stay at three.
    polls(4);
    EXPECT_EQ(server.received().size(), 3u) << "the queue stays paused until the player answers";
}

// Each round is three failed sends, followed by reconnect() in place of the player's tap on retry.
// The server has therefore read 3, 6, 9, 12 and 15 requests at the end of the five rounds.
TEST_F(NetworkHandlerTest, APlayerWhoKeepsRetryingGetsFourRetryNoticesThenTheRestartNotice) {
    server.setDefault("getUserInfoAll", kServerFailure);
    queueRequest("getUserInfoAll", false, nullptr);
    struct Round {
        int reconnectCount;  // when the retries are used up
        int lostConnects;
        int restarts;
    };
    // reconnect() raises reconnectCount by one. At 0 to 3 the lost-connection notice comes up, so
    // lostConnects reaches 4; at 4 it stays there and the restart notice comes instead.
    const Round rounds[] = {{0, 1, 0}, {1, 2, 0}, {2, 3, 0}, {3, 4, 0}, {4, 4, 1}};
    for (const Round& round : rounds) {
        SCOPED_TRACE(round.reconnectCount);
        // The status is 1 while the queue is paused. reconnect() has to clear it, or this wait
        // would end at once in the next round, before the three sends.
        ASSERT_TRUE(pumpUntil([&] { return NetworkHandler::m_ReconnectStatus == 1; }));
        EXPECT_EQ(handler->reconnectCount, round.reconnectCount);
        EXPECT_EQ(lostConnects, round.lostConnects);
        // Whatever its name suggests, lostConnectRetries counts restart notices in these tests.
        EXPECT_EQ(lostConnectRetries, round.restarts);
        EXPECT_EQ(server.received().size(), 3u * (round.reconnectCount + 1));
        if (round.restarts == 0) handler->reconnect();
    }
    // After the restart notice the request is marked as aborted but stays at the front; reset() is
    // what empties the queue and lifts the pause.
    EXPECT_EQ(handler->queue.front()->status, REQUEST_ABORT);
    handler->reset();
    EXPECT_FALSE(handler->hasQueue());
    EXPECT_EQ(NetworkHandler::m_ReconnectStatus, 0);
}

// The second argument of queueRequest() marks the request as offline-capable. It gets the same
// three sends as others, but then the local store takes the command and the queue goes on without
// asking the player.
TEST_F(NetworkHandlerTest, AnOfflineCapableRequestThatKeepsFailingIsAnsweredByTheLocalStore) {
    server.setDefault("stage/postStageStart", kServerFailure);
    std::vector<Heard> heard;
    NetworkRequest* request = queueRequest("stage/postStageStart", true, &heard);
    request->addParams("episode", "1");
    request->addParams("stage", "4");
    request->addParams("step", "1");
    request->addParams("gametype", "1");
    ASSERT_TRUE(pumpUntil([&] { return !heard.empty(); }));
    EXPECT_EQ(server.received().size(), 3u);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_FALSE(heard[0].ok);
    // An answer from the local store arrives as false with an empty object, so the callback finds
    // no packet_status in it.
    EXPECT_EQ(heard[0].reply, "{}");
    // sync=0 marks a row the server has not had yet; a later sync picks it up.
    EXPECT_EQ(rowCount("SELECT COUNT(*) FROM tbl_stage WHERE stage=4 AND sync=0"), 1);
    EXPECT_EQ(lostConnects + lostConnectRetries, 0) << "no notice for a request the local store answers";
    EXPECT_EQ(NetworkHandler::m_ReconnectStatus, 0);
    EXPECT_EQ(noticeOnScreen(), nullptr);
}

// Covers failures below the level of the reply: no answer at all, or an HTTP error status. Neither
// is resent or counted. An offline-capable request is answered locally, another one brings up the
// notice after its first try.
TEST_F(NetworkHandlerTest, WithoutAResponseTheRequestGoesStraightToTheLocalStoreOrTheNotice) {
    struct Case {
        const char* name;
        bool useClosedPort;
        bool offlineCapable;
    };
    const Case cases[] = {
        {"nothing listens, offline-capable", true, true},
        {"nothing listens", true, false},
        {"error page, offline-capable", false, true},
        {"error page", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        handler->initNetwork();
        handler->failCount = 0;
        const int lostBefore = lostConnects;
        const size_t readBefore = server.received().size();
        // The body of this reply is still the enciphered default success, so the HTTP status alone
        // makes it a failure.
        server.setDefault("getUserEpisode", ServerReply::status(503));
        handler->endpointUrl = c.useClosedPort ? LoopbackGameServer::closedEndpoint() : server.endpoint();
        std::vector<Heard> heard;
        queueRequest("getUserEpisode", c.offlineCapable, &heard);
        ASSERT_TRUE(pumpUntil([&] { return !heard.empty() || lostConnects > lostBefore; }));
        // The closed port never reaches the server, so its count doesn't move. The error page is
        // read once, and a second read would mean an automatic resend.
        EXPECT_EQ(server.received().size() - readBefore, c.useClosedPort ? 0u : 1u) << "no automatic resend";
        EXPECT_EQ(handler->failCount, 0) << "no retry count on this path";
        if (c.offlineCapable) {
            ASSERT_EQ(heard.size(), 1u);
            EXPECT_FALSE(heard[0].ok);
            EXPECT_EQ(lostConnects, lostBefore);
        } else {
            EXPECT_TRUE(heard.empty());
            EXPECT_EQ(lostConnects, lostBefore + 1);
            // The request stays at the front, marked to be sent again once the player chooses to
            // retry.
            EXPECT_EQ(handler->queue.front()->status, REQUEST_RESEND);
        }
    }
}

TEST_F(NetworkHandlerTest, RetryAfterALostConnectionSendsTheSameRequestAgain) {
    // Exactly three failures, enough to bring up the notice. The fourth send, made after the
    // retry, meets the default success, which is why the server has read 4 requests.
    server.script("getUserInfoAll", {kServerFailure, kServerFailure, kServerFailure});
    std::vector<Heard> heard;
    queueRequest("getUserInfoAll", false, &heard);
    ASSERT_TRUE(pumpUntil([&] { return lostConnects == 1; }));
    // Puts up the overlay that the progress watch, switched on by reconnect(), has to take away
    // again.
    manager->showProgress(true);
    handler->reconnect();
    EXPECT_EQ(handler->progressWatch, 1);
    ASSERT_TRUE(pumpUntil([&] { return !heard.empty(); }));
    EXPECT_TRUE(heard[0].ok);
    EXPECT_EQ(server.received().size(), 4u);
    EXPECT_EQ(handler->reconnectCount, 0);
    // The progress watch takes the overlay away once the queue has drained.
    ASSERT_TRUE(
        pumpUntil([&] { return !manager->getCurrentScene()->getChildByTag(GameManager::kProgressTag); }));
    EXPECT_EQ(handler->progressWatch, 0);
}

// ----------------------------------------------------------------------------- no connection

TEST_F(NetworkHandlerTest, WithoutAConnectionTheLocalStoreAnswersAndOnlyOfflineCapableSendersHear) {
    gk::StandInActivity::setNetworkConnected(false);
    int purchaseResets = 0;
    handler->clearPurchaseInProgress = [&purchaseResets] { ++purchaseResets; };
    struct Case {
        const char* name;
        bool offlineCapable;
    };
    // The order of the rows matters. The first expects no notice on the scene and no purchase
    // reset; the second leaves both behind.
    const Case cases[] = {{"offline-capable", true}, {"needs the server", false}};
    int stage = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round writes its own stage, 11 and then 12, so its row count can't be met by a row
        // from the round before.
        ++stage;
        std::vector<Heard> heard;
        NetworkRequest* request = queueRequest("stage/postStageStart", c.offlineCapable, &heard);
        request->addParams("episode", "2");
        request->addParams("stage", std::to_string(stage));
        request->addParams("step", "1");
        // The request ends as done in both cases, so the wait can't depend on the callback, which
        // never runs in the second.
        ASSERT_TRUE(pumpUntil([&] { return request->status == REQUEST_DONE; }));
        EXPECT_EQ(rowCount("SELECT COUNT(*) FROM tbl_stage WHERE stage=" + std::to_string(stage)), 1)
            << "the local store hears every command";
        NoticePopup* notice = noticeOnScreen();
        if (c.offlineCapable) {
            ASSERT_EQ(heard.size(), 1u);
            EXPECT_FALSE(heard[0].ok);
            EXPECT_EQ(heard[0].reply, "{}");
            EXPECT_EQ(notice, nullptr);
            EXPECT_EQ(purchaseResets, 0);
        } else {
            EXPECT_TRUE(heard.empty()) << "the callback never runs";
            ASSERT_NE(notice, nullptr);
            EXPECT_EQ(notice->getPopupType(), POPUP_INTERNET_CHECK);
            EXPECT_EQ(purchaseResets, 1) << "no purchase stays in progress";
        }
        ASSERT_TRUE(queueDrained());
    }
    EXPECT_TRUE(server.received().empty());
}

// The sender asks for offline handling, but with a broken store there would be nobody to answer.
// The request must then be treated like one that needs the server, with a notice and no callback.
TEST_F(NetworkHandlerTest, WithALocalStoreThatCannotOpenNoRequestCountsAsOfflineCapable) {
    // Something that is no database where the store file should be.
    loom::FileUtils::getInstance()->writeFileAtomically(DatabaseUtil::getInstance()->getPath(),
                                                        "not a database");
    // Makes sure the broken file has taken effect; with a usable store the checks below would fail
    // for the wrong reason.
    ASSERT_FALSE(DatabaseUtil::getInstance()->canUse());
    struct Case {
        const char* name;
        bool online;
    };
    const Case cases[] = {{"failing server", true}, {"no connection", false}};
    server.setDefault("getUserEpisode", kServerFailure);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        handler->initNetwork();
        // Both rounds leave a notice on the scene, and each must find its own kind.
        manager->removeAllPopup();
        gk::StandInActivity::setNetworkConnected(c.online);
        const int lostBefore = lostConnects;
        std::vector<Heard> heard;
        NetworkRequest* request = queueRequest("getUserEpisode", true, &heard);
        // The failing server ends in a lost connection, with the request still queued. The missing
        // connection ends with the request done.
        ASSERT_TRUE(pumpUntil([&] { return lostConnects > lostBefore || request->status == REQUEST_DONE; }));
        EXPECT_TRUE(heard.empty()) << "no local answer from a store that cannot open";
        // Queued with true, but the handler has taken the flag back.
        EXPECT_FALSE(request->offlineCapable);
        NoticePopup* notice = noticeOnScreen();
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->getPopupType(), c.online ? POPUP_LOST_CONNECT : POPUP_INTERNET_CHECK);
    }
}

// ------------------------------------------------------------------------ sync, connect, login

TEST_F(NetworkHandlerTest, AnEmptyQueueTriesNoSyncConnectOrLogin) {
    // Gives the sync something to send, so the quiet server is due to the empty queue and not to a
    // lack of records.
    addUnsyncedStage(5);
    const NetworkState states[] = {NET_READY, NET_SYNC_NEEDED, NET_CONNECT_NEEDED, NET_LOGIN_NEEDED};
    for (NetworkState state : states) {
        SCOPED_TRACE(state);
        handler->state = state;
        polls(3);
        EXPECT_EQ(handler->state, state);
        EXPECT_TRUE(server.received().empty());
    }
}

// One request is queued, but the server reads two: the handler puts the sync in front by itself.
// The sync's fields come from UserInfo and the local store, and its reply fills in the user index.
TEST_F(NetworkHandlerTest, UnsentLocalRecordsGoFirstAsASync) {
    addUnsyncedStage(5);
    UserInfo* user = UserInfo::getInstance();
    user->userIdx = "";
    user->puzzleCount = 2;
    user->bestStage = 14;
    user->brush = 4;
    user->playerId = "gp-1";
    server.script("mobile/sync", {ServerReply::json("{\"packet_status\":0,\"useridx\":\"901\"}")});
    std::vector<Heard> heard;
    queueRequest("getUserInfo", true, &heard);
    ASSERT_TRUE(queueDrained());
    EXPECT_EQ(server.commands(), (std::vector<std::string>{"mobile/sync", "getUserInfo"}));
    const ReceivedRequest sync = server.received()[0];
    // devicetype stands among the sync's own parameters and not at the end, because the envelope
    // doesn't add a member that is already there.
    EXPECT_EQ(sync.keys(),
              (std::vector<std::string>{"cmd", "puzzle", "stage", "brush", "stagelist", "puzzlelist",
                                        "itemuse", "userkey", "userid", "devicetype", "deviceid", "playerid",
                                        "maxepisode", "sessionkey", "version"}))
        << "the sync's own device type is the envelope's";
    EXPECT_EQ(sync.param("puzzle"), "2");
    EXPECT_EQ(sync.param("stage"), "14");
    EXPECT_EQ(sync.param("brush"), "4");
    // The record begins with the stage number.
    EXPECT_EQ(sync.param("stagelist"), "5|1|1|0|0|0|0|0");
    EXPECT_EQ(sync.param("userkey"), "user-key-7");
    EXPECT_EQ(sync.param("userid"), "player-7");
    EXPECT_EQ(sync.param("playerid"), "gp-1");
    EXPECT_FALSE(sync.param("deviceid").empty());
    EXPECT_EQ(user->userIdx, "901");
    EXPECT_FALSE(DatabaseUtil::getInstance()->hasSync()) << "every local record is marked as sent";
    EXPECT_EQ(handler->state, NET_READY);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_TRUE(heard[0].ok);
}

// Two failures and a success on the third try stay below the limit, so the sync gets through
// without a notice and the waiting request follows. A third failure would pause the queue.
TEST_F(NetworkHandlerTest, AFailedSyncIsResentAtOnceAndTheQueueGoesOn) {
    addUnsyncedStage(5);
    server.script("mobile/sync", {kServerFailure, kServerFailure});
    std::vector<Heard> heard;
    queueRequest("getUserInfo", false, &heard);
    ASSERT_TRUE(queueDrained());
    EXPECT_EQ(server.commands(),
              (std::vector<std::string>{"mobile/sync", "mobile/sync", "mobile/sync", "getUserInfo"}));
    EXPECT_FALSE(DatabaseUtil::getInstance()->hasSync());
    EXPECT_EQ(handler->state, NET_READY);
    ASSERT_EQ(heard.size(), 1u);
}

// A sync needs the player's ids. The handler signs in first, and what the connect brings is used
// right away: the sync carries the new user key, and the waiting request the new session.
TEST_F(NetworkHandlerTest, ASyncWithoutThePlayersIdsSignsInFirst) {
    addUnsyncedStage(5);
    UserInfo::getInstance()->userKey = "";
    server.script("mobile/connect",
                  {ServerReply::json("{\"packet_status\":0,\"useridx\":\"77\",\"userkey\":\"new-key\","
                                     "\"userid\":\"player-7\",\"sessionkey\":\"session-9\"}")});
    std::vector<Heard> heard;
    queueRequest("getUserInfo", true, &heard);
    ASSERT_TRUE(queueDrained());
    // Signed in again on the map, the player's whole state is loaded after the waiting request.
    EXPECT_EQ(server.commands(),
              (std::vector<std::string>{"mobile/connect", "mobile/sync", "getUserInfo", "getUserInfoAll"}));
    EXPECT_EQ(server.received()[1].param("userkey"), "new-key");
    EXPECT_EQ(server.received()[2].param("sessionkey"), "session-9");
    ASSERT_EQ(heard.size(), 1u);
}

// Code 100 is neither delivered to the sender nor resent as it is. A login goes in between, and
// the refused request then keeps its place ahead of the later one.
TEST_F(NetworkHandlerTest, AnExpiredSessionLogsInAndSendsTheRequestAgainWhileLaterOnesWait) {
    server.script("getUserInfo", {ServerReply::json("{\"packet_status\":100}")});
    server.script("login", {ServerReply::json("{\"packet_status\":0,\"sessionkey\":\"session-2\"}")});
    std::vector<Heard> first, second;
    queueRequest("getUserInfo", false, &first);
    queueRequest("getUserEpisode", false, &second);
    ASSERT_TRUE(queueDrained());
    EXPECT_EQ(server.commands(),
              (std::vector<std::string>{"getUserInfo", "login", "getUserInfo", "getUserEpisode"}));
    const ReceivedRequest login = server.received()[1];
    EXPECT_EQ(login.param("userid"), "player-7");
    EXPECT_EQ(login.param("userkey"), "user-key-7");
    EXPECT_EQ(login.param("sessionkey"), "") << "the expired session is not sent again";
    EXPECT_EQ(server.received()[2].param("sessionkey"), "session-2");
    EXPECT_EQ(handler->sessionKey, "session-2");
    ASSERT_EQ(first.size(), 1u);
    // Each callback runs once, although the first request was sent twice.
    ASSERT_EQ(second.size(), 1u);
}

// The failure is an ordinary 500, not the expired-session code. With no session yet, it leads to a
// login and not to a plain resend.
TEST_F(NetworkHandlerTest, AFailureBeforeAnySessionWaitsForTheLogin) {
    handler->sessionKey = "";
    server.script("getUserInfo", {kServerFailure});
    server.script("login", {ServerReply::json("{\"packet_status\":0,\"sessionkey\":\"session-3\"}")});
    std::vector<Heard> heard;
    queueRequest("getUserInfo", false, &heard);
    ASSERT_TRUE(queueDrained());
    EXPECT_EQ(server.commands(), (std::vector<std::string>{"getUserInfo", "login", "getUserInfo"}));
    // A success clears this count too, so the proof that the login came first is the order of
    // commands above.
    EXPECT_EQ(handler->failCount, 0);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_TRUE(heard[0].ok);
}

// A login gets the usual three sends, but its last failure brings the restart notice and not the
// retry notice: lostConnects stays at 0.
TEST_F(NetworkHandlerTest, AFailingLoginIsResentAtOnceThenRestartsTheGame) {
    handler->state = NET_LOGIN_NEEDED;
    server.setDefault("login", kServerFailure);
    queueRequest("getUserInfo", false, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return lostConnectRetries == 1; }));
    EXPECT_EQ(server.commands(), std::vector<std::string>(3, "login"));
    EXPECT_EQ(lostConnects, 0);
    NoticePopup* notice = noticeOnScreen();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getPopupType(), POPUP_LOST_INTERNET);
}

// Every notice on the scene, by kind, oldest first.
std::vector<int> noticeKinds(GameManager* manager) {
    // Children of other types give a null cast and are skipped.
    std::vector<int> kinds;
    for (loom::Node* child : manager->getCurrentScene()->getChildren())
        if (auto* notice = dynamic_cast<NoticePopup*>(child)) kinds.push_back(notice->getPopupType());
    return kinds;
}

size_t countOf(const std::vector<std::string>& commands, const std::string& cmd) {
    // std::count gives a signed number; the cast lets the tests compare it with unsigned ones.
    return static_cast<size_t>(std::count(commands.begin(), commands.end(), cmd));
}

// Every login here is answered, but getUserInfo is refused with code 100 each time. Without a
// limit, request and login would follow each other forever; the third login without a working
// session has to end in the restart notice.
TEST_F(NetworkHandlerTest, ALoginThatNeverBringsAWorkingSessionIsTriedThreeTimesThenRestarts) {
    struct Case {
        const char* name;
        ServerReply login;
    };
    const Case cases[] = {
        {"answered session expired", ServerReply::json("{\"packet_status\":100}")},
        {"answered without a session key", ServerReply::json(kSuccess)},
        {"answered with a key the server then refuses",
         ServerReply::json("{\"packet_status\":0,\"sessionkey\":\"session-9\"}")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        handler->initNetwork();
        // Set by hand so that each round begins with the request itself and not with a login owed
        // from the round before.
        handler->state = NET_READY;
        const size_t before = server.received().size();
        const int restartsBefore = lostConnectRetries;
        // The server wants a session that the logins never give.
        server.setDefault("getUserInfo", ServerReply::json("{\"packet_status\":100}"));
        server.setDefault("login", c.login);
        std::vector<Heard> heard;
        queueRequest("getUserInfo", false, &heard);
        ASSERT_TRUE(pumpUntil([&] { return lostConnectRetries > restartsBefore; }));
        // More polls after the notice, to show that no fourth login follows.
        polls(6);
        std::vector<std::string> commands = server.commands();
        // Drops the commands of earlier rounds, so that the count of three is this round's own.
        commands.erase(commands.begin(), commands.begin() + static_cast<long>(before));
        EXPECT_EQ(countOf(commands, "login"), 3u);
        EXPECT_EQ(lostConnectRetries, restartsBefore + 1);
        EXPECT_EQ(lostConnects, 0);
        EXPECT_TRUE(heard.empty());
        EXPECT_EQ(NetworkHandler::m_ReconnectStatus, 1) << "the queue waits for the player's restart";
        // Notices from earlier rounds can still be on the scene, so only the newest counts.
        EXPECT_EQ(noticeKinds(manager).back(), POPUP_LOST_INTERNET);
    }
}

// The connect is started by the manager, with no request waiting. Code 100 must not lead to a
// login here: the connect is sent three times, then the game goes on from the local store, with
// the failed sign-in remembered and no notice shown.
TEST_F(NetworkHandlerTest, AConnectAnsweredSessionExpiredEndsLikeAFailedConnect) {
    server.setDefault("mobile/connect", ServerReply::json("{\"packet_status\":100}"));
    manager->connect();
    ASSERT_TRUE(pumpUntil([&] { return countOf(server.commands(), "mobile/connect") == 3; }));
    // The wait above ends when the server has read the third connect, which may be before its
    // reply is handled. These polls let that happen and would also show a fourth send.
    polls(4);
    EXPECT_EQ(countOf(server.commands(), "mobile/connect"), 3u) << "resent twice, as any failed connect";
    // The third failure goes on from the local store, as a connect without a server does.
    EXPECT_EQ(manager->getCurrentScene()->getChildByTag(GameManager::kProgressTag), nullptr);
    EXPECT_EQ(handler->state, NET_READY);
    EXPECT_TRUE(handler->signInFailed);
    EXPECT_TRUE(noticeKinds(manager).empty());
}

// The sync can't go out without the player's ids, so a connect that brings none counts as a failed
// try even if its status is 0. After three the restart notice comes up, and the unsent record
// stays in the store.
TEST_F(NetworkHandlerTest, ASignInThatGivesNoPlayerIdsIsTriedThreeTimesThenRestarts) {
    struct Case {
        const char* name;
        const char* connect;
    };
    // The first reply is a success with a user index and a session but no user id or key; the
    // other two carry refusal codes.
    const Case cases[] = {
        {"no user id", "{\"packet_status\":0,\"useridx\":\"77\",\"sessionkey\":\"session-4\"}"},
        {"refused", "{\"packet_status\":200,\"packet_reason\":\"no\"}"},
        {"refused for another reason", "{\"packet_status\":201}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        handler->initNetwork();
        handler->state = NET_READY;
        UserInfo::getInstance()->userKey = "";
        addUnsyncedStage(5);
        const size_t before = server.received().size();
        const int restartsBefore = lostConnectRetries;
        server.setDefault("mobile/connect", ServerReply::json(c.connect));
        queueRequest("getUserInfo", true, nullptr);
        ASSERT_TRUE(pumpUntil([&] { return lostConnectRetries > restartsBefore; }));
        polls(6);
        std::vector<std::string> commands = server.commands();
        commands.erase(commands.begin(), commands.begin() + static_cast<long>(before));
        EXPECT_EQ(countOf(commands, "mobile/connect"), 3u);
        // A sync sent without ids would show up here.
        EXPECT_EQ(countOf(commands, "mobile/sync"), 0u);
        EXPECT_EQ(noticeKinds(manager).back(), POPUP_LOST_INTERNET);
        EXPECT_TRUE(DatabaseUtil::getInstance()->hasSync()) << "nothing was sent";
    }
}

// For an ordinary request, code 201 is delivered to the sender as a success. For a sync it means
// the records were not taken, so they must stay unsent, and three such replies pause the queue.
TEST_F(NetworkHandlerTest, ASyncTheServerDidNotTakeLeavesItsRecordsForTheNextOne) {
    addUnsyncedStage(5);
    server.script("mobile/sync",
                  {ServerReply::json("{\"packet_status\":201}"), ServerReply::json("{\"packet_status\":201}"),
                   ServerReply::json("{\"packet_status\":201}")});
    std::vector<Heard> heard;
    queueRequest("getUserInfo", false, &heard);
    ASSERT_TRUE(pumpUntil([&] { return lostConnects == 1; }));
    EXPECT_EQ(server.commands(), std::vector<std::string>(3, "mobile/sync"));
    EXPECT_TRUE(DatabaseUtil::getInstance()->hasSync());
    // The row itself must still be marked unsent. Marking it on any readable reply would lose the
    // player's progress on the server.
    EXPECT_EQ(rowCount("SELECT COUNT(*) FROM tbl_stage WHERE stage=5 AND sync=0"), 1);
    handler->reconnect();
    ASSERT_TRUE(queueDrained());
    EXPECT_EQ(server.commands().back(), "getUserInfo");
    // Index 3 is the sync made after the retry, the fourth request in all; it carries the same
    // record as the three before it.
    EXPECT_EQ(server.received()[3].param("stagelist"), "5|1|1|0|0|0|0|0");
    EXPECT_FALSE(DatabaseUtil::getInstance()->hasSync());
    ASSERT_EQ(heard.size(), 1u);
}

// The reply to a sync speaks only for the records as they were when it was sent. Marking the whole
// store as sent on its arrival would lose what was played in the meantime.
TEST_F(NetworkHandlerTest, ARecordChangedWhileTheSyncIsOnItsWayGoesWithTheNextSync) {
    addUnsyncedStage(5);
    addUnsyncedStage(7);
    // Holding the reply keeps the sync in flight while the store is changed.
    server.script("mobile/sync", {ServerReply::heldBack()});
    std::vector<Heard> heard;
    queueRequest("getUserInfo", true, &heard);
    // From here on the server has read the sync, so the changes below can't be part of it.
    ASSERT_TRUE(pumpUntil([&] { return server.heldCount() == 1; }));
    // Requests the local store answers meanwhile: stage 5 played again, stage 6 for the first time.
    for (const char* stage : {"5", "6"}) {
        rapidjson::Document start;
        start.Parse((std::string("{\"cmd\":\"stage/postStageStart\",\"stage\":\"") + stage +
                     "\",\"episode\":\"1\",\"step\":\"2\"}")
                        .c_str());
        // Goes straight to the local store and bypasses the queue, which is waiting for the sync.
        DatabaseUtil::getInstance()->send(start);
    }
    server.release();
    ASSERT_TRUE(queueDrained());
    EXPECT_EQ(server.commands(), (std::vector<std::string>{"mobile/sync", "mobile/sync", "getUserInfo"}));
    // Records are joined by "&&"; both stages are as they were before the change.
    EXPECT_EQ(server.received()[0].param("stagelist"), "5|1|1|0|0|0|0|0&&7|1|1|0|0|0|0|0");
    // Stage 5 goes again, now with 1 in its fourth field, and stage 6 goes for the first time.
    // Stage 7 didn't change while the first sync was out, so it counts as sent and is missing
    // here.
    EXPECT_EQ(server.received()[1].param("stagelist"), "5|1|1|1|0|0|0|0&&6|1|1|1|0|0|0|0");
    EXPECT_FALSE(DatabaseUtil::getInstance()->hasSync());
    ASSERT_EQ(heard.size(), 1u);
}

// The handler's own commands have no sender who could queue them again. After an HTTP error and a
// retry, the handler has to make the sync or login once more before the waiting request may go.
TEST_F(NetworkHandlerTest, ASyncOrLoginThatMetALostConnectionIsMadeAgainOnRetry) {
    struct Case {
        const char* name;
        NetworkState start;
        const char* command;
    };
    const Case cases[] = {{"sync", NET_READY, "mobile/sync"}, {"login", NET_LOGIN_NEEDED, "login"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        handler->initNetwork();
        handler->state = c.start;
        addUnsyncedStage(6);
        const size_t before = server.received().size();
        const int lostBefore = lostConnects;
        // One error is enough, since an HTTP failure brings up the notice without resends. The
        // next try meets the default success.
        server.script(c.command, {ServerReply::status(502)});
        std::vector<Heard> heard;
        queueRequest("getUserInfo", false, &heard);
        ASSERT_TRUE(pumpUntil([&] { return lostConnects > lostBefore; }));
        handler->reconnect();
        ASSERT_TRUE(pumpUntil([&] { return !heard.empty(); }));
        std::vector<std::string> commands = server.commands();
        commands.erase(commands.begin(), commands.begin() + static_cast<long>(before));
        // A lower bound, as the unsent stage 6 may bring a sync after the login. Only the first
        // two commands and the last one are fixed.
        ASSERT_GE(commands.size(), 3u);
        EXPECT_EQ(commands[0], c.command);
        EXPECT_EQ(commands[1], c.command) << "made again after the retry";
        EXPECT_EQ(commands.back(), "getUserInfo");
        EXPECT_EQ(handler->state, NET_READY);
        ASSERT_TRUE(queueDrained());
    }
}

// With the connection gone, a sync or login can't be made. The waiting request must still get its
// local answer, and the player no notice about a command the queue wanted for itself.
TEST_F(NetworkHandlerTest, LosingTheConnectionBeforeASyncOrLoginNeverHoldsTheQueue) {
    // The login comes last on purpose: its round ends by talking to the server, which would spoil
    // the check for an empty server in a round after it.
    const NetworkState states[] = {NET_SYNC_NEEDED, NET_LOGIN_NEEDED};
    for (NetworkState state : states) {
        SCOPED_TRACE(state);
        gk::StandInActivity::setNetworkConnected(false);
        handler->state = state;
        std::vector<Heard> heard;
        queueRequest("getUserEpisode", true, &heard);
        ASSERT_TRUE(queueDrained());
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_FALSE(heard[0].ok);
        EXPECT_EQ(noticeOnScreen(), nullptr) << "no offline notice for the queue's own commands";
        EXPECT_TRUE(server.received().empty());
        // Back online, the login still happens before the next request.
        gk::StandInActivity::setNetworkConnected(true);
        if (state == NET_LOGIN_NEEDED) {
            // The local answer doesn't settle the login. It stays owed and goes out ahead of the
            // next request made online.
            EXPECT_EQ(handler->state, NET_LOGIN_NEEDED);
            queueRequest("getUserEpisode", true, nullptr);
            ASSERT_TRUE(queueDrained());
            EXPECT_EQ(server.commands(), (std::vector<std::string>{"login", "getUserEpisode"}));
        }
    }
}

// ------------------------------------------------------------------------------ one at a time

TEST_F(NetworkHandlerTest, OneRequestIsInFlightAtATimeAndNoneIsLost) {
    server.script("getRanking", {ServerReply::heldBack()});
    std::vector<Heard> heard;
    std::vector<std::string> order;
    const char* commands[] = {"getRanking", "getDailyStamp", "getAdminGift", "getWelcomebackGift"};
    for (const char* command : commands) {
        // The callback takes the command by value, since the loop variable has moved on by the
        // time the reply comes.
        handler->sendRequest(NetworkRequest::create(
            command,
            [&order, command](bool ok, const rapidjson::Document&) {
                if (ok) order.push_back(command);
            },
            false));
    }
    ASSERT_TRUE(pumpUntil([&] { return server.heldCount() == 1; }));
    // The queue gets five chances to send a second request while the first has no reply.
    polls(5);
    EXPECT_EQ(server.received().size(), 1u) << "the others wait while the first is in flight";
    server.release();
    ASSERT_TRUE(queueDrained());
    // The replies are heard in the order of queueing, and the count of four shows that nothing was
    // lost or sent twice.
    EXPECT_EQ(order, (std::vector<std::string>{"getRanking", "getDailyStamp", "getAdminGift",
                                               "getWelcomebackGift"}));
    EXPECT_EQ(server.received().size(), 4u);
}

// The check for a request in flight must look at the whole queue. A check of the front entry alone
// would see the answered one, take the line as free and send getDailyStamp next to getRanking.
TEST_F(NetworkHandlerTest, AnAnsweredRequestAheadOfOneInFlightDoesNotLetASecondOut) {
    server.script("getRanking", {ServerReply::heldBack()});
    queueRequest("getRanking", false, nullptr);
    queueRequest("getDailyStamp", false, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return server.heldCount() == 1; }));
    // An answered entry still waiting at the front when the poll counts what is in flight.
    NetworkRequest* answered = makeRequest("getAdminGift", false, nullptr);
    answered->status = REQUEST_DONE;
    // Put in by hand, since going through sendRequest() would queue it at the back.
    handler->queue.insert(handler->queue.begin(), loom::RefPtr<NetworkRequest>(answered));
    polls(4);
    EXPECT_EQ(server.commands(), std::vector<std::string>{"getRanking"});
    EXPECT_EQ(loom::HttpClient::getInstance()->getPendingCount(), 1u);
    // getRanking in flight and getDailyStamp waiting.
    EXPECT_EQ(handler->queue.size(), 2u) << "the answered entry has left";
    server.release();
    ASSERT_TRUE(queueDrained());
    EXPECT_EQ(server.commands(), (std::vector<std::string>{"getRanking", "getDailyStamp"}));
}

// The callback adds to the queue while the handler is still busy with the entry it belongs to.
// Clearing away the answered entry must not take the new one with it.
TEST_F(NetworkHandlerTest, ARequestQueuedFromAnOfflineAnswerIsKept) {
    gk::StandInActivity::setNetworkConnected(false);
    std::vector<Heard> followUp;
    handler->sendRequest(NetworkRequest::create(
        "getUserEpisode",
        [&](bool, const rapidjson::Document&) { queueRequest("getUserInfo", true, &followUp); }, true));
    ASSERT_TRUE(pumpUntil([&] { return !followUp.empty(); }));
    EXPECT_FALSE(followUp[0].ok);
    ASSERT_TRUE(queueDrained());
}

TEST_F(NetworkHandlerTest, TheSameRequestQueuedTwiceGoesOnce) {
    std::vector<Heard> heard;
    NetworkRequest* request = queueRequest("getRanking", false, &heard);
    // The same object and not a second request for the same command: the queue knows it already
    // and leaves it as one entry, so the callback runs once.
    handler->sendRequest(request);
    EXPECT_EQ(handler->queue.size(), 1u);
    ASSERT_TRUE(queueDrained());
    EXPECT_EQ(server.commands(), std::vector<std::string>{"getRanking"});
    EXPECT_EQ(heard.size(), 1u);
}

// ------------------------------------------------------------------------------ owners

// A screen that has closed while its request was on the way.
class ClosedScreen : public loom::Ref {
public:
    static ClosedScreen* create(int* replies) {
        auto* screen = new ClosedScreen();
        screen->replies = replies;
        return loom::finishCreate(screen, true);
    }
    void onReply() { ++*replies; }
    // Points to a counter owned by the test, so the count can still be read when the screen is
    // gone.
    int* replies = nullptr;
};

// The callback holds only a raw pointer. What keeps the screen alive until the reply is the
// request's owner reference, and without it onReply() would run on a deleted object.
TEST_F(NetworkHandlerTest, AReplyForAScreenThatClosedFindsItAlive) {
    server.script("getRanking", {ServerReply::heldBack()});
    int replies = 0;
    {
        loom::RefPtr<ClosedScreen> screen(ClosedScreen::create(&replies));
        ClosedScreen* raw = screen.get();
        NetworkRequest* request = NetworkRequest::create(
            "getRanking", [raw](bool, const rapidjson::Document&) { raw->onReply(); }, false);
        // Must be set while the test still holds the screen; when this block ends, the test's own
        // reference is gone.
        request->setOwner(raw);
        handler->sendRequest(request);
    }
    // Empties the autorelease pool, so that no reference left there can keep the screen alive and
    // hide a missing owner reference.
    loom::AutoreleasePool::current().drain();
    ASSERT_TRUE(pumpUntil([&] { return server.heldCount() == 1; }));
    server.release();
    ASSERT_TRUE(queueDrained());
    EXPECT_EQ(replies, 1);
}

// One request is in flight and one is waiting when the queue is dropped. The reply to the first
// comes in afterwards and must find nobody to tell; the second must never be sent.
TEST_F(NetworkHandlerTest, ARestartDropsTheQueueAndTheRepliesOfDroppedRequestsAreNeverHeard) {
    server.script("getRanking", {ServerReply::heldBack()});
    std::vector<Heard> heard;
    queueRequest("getRanking", false, &heard);
    queueRequest("getDailyStamp", false, &heard);
    ASSERT_TRUE(pumpUntil([&] { return server.heldCount() == 1; }));
    handler->reset();
    EXPECT_FALSE(handler->hasQueue());
    // reset() also makes the HTTP client forget the request in flight, not just the queue.
    EXPECT_EQ(loom::HttpClient::getInstance()->getPendingCount(), 0u);
    server.release();
    // Gives the late reply time to arrive and be heard, if anything were still listening.
    polls(4);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(server.commands(), std::vector<std::string>{"getRanking"});
}

// Leads the handler through sync, failure, resend, expired session, login and an offline answer
// while the log is captured, so that the messages of all these paths are searched.
TEST_F(NetworkHandlerTest, NeitherTheSessionNorTheIdsNorThePayloadReachTheLog) {
    std::string log;
    // Debug lets the detailed messages through too, where a payload would most likely turn up.
    loom::setLogThreshold(loom::LogLevel::Debug);
    loom::setLogCapture(&log);
    // Makes a sync the first request, and the sync is what carries the device id read back below.
    addUnsyncedStage(8);
    server.script("getUserInfo", {kServerFailure, ServerReply::json("{\"packet_status\":100}")});
    server.script("login", {ServerReply::json("{\"packet_status\":0,\"sessionkey\":\"session-fresh\"}")});
    NetworkRequest* request = queueRequest("getUserInfo", false, nullptr);
    request->addParams("secretword", "marmalade");
    ASSERT_TRUE(queueDrained());
    // The offline path has log messages of its own to check.
    gk::StandInActivity::setNetworkConnected(false);
    queueRequest("getUserInfo", false, nullptr);
    ASSERT_TRUE(queueDrained());
    // Capture ends and the threshold goes back before the first check that can leave the test, so
    // neither carries over into other tests.
    loom::setLogCapture(nullptr);
    loom::setLogThreshold(loom::LogLevel::Info);
    // The sync, getUserInfo failing, getUserInfo refused as expired, the login and getUserInfo
    // again make five. Fewer would mean that a path was not taken and the search proves less.
    ASSERT_GE(server.received().size(), 5u);
    const std::string deviceId = server.received()[0].param("deviceid");
    ASSERT_FALSE(deviceId.empty());
    for (const std::string& secret :
         {std::string("session-1"), std::string("session-fresh"), std::string("user-key-7"), deviceId,
          std::string("marmalade"), std::string("KWORMZEB")}) {
        EXPECT_EQ(log.find(secret), std::string::npos) << secret << "\n" << log;
    }
}

// No key is pressed here; the test checks hasQueue(), which must be true both while the request
// waits to be sent and while it is in flight, and false once it has been answered.
TEST_F(NetworkHandlerTest, BackKeyIsHeldWhileARequestWaits) {
    server.script("getRanking", {ServerReply::heldBack()});
    queueRequest("getRanking", false, nullptr);
    EXPECT_TRUE(handler->hasQueue());
    ASSERT_TRUE(pumpUntil([&] { return server.heldCount() == 1; }));
    EXPECT_TRUE(handler->hasQueue()) << "in flight";
    server.release();
    ASSERT_TRUE(queueDrained());
    EXPECT_FALSE(handler->hasQueue());
}

}  // namespace
