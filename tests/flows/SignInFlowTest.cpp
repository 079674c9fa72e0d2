/*
 * Plays the sign-in from manager->connect() to the scene the player ends on, against a server
 * whose replies the tests script. A test sets up the player, the stored settings and the scene,
 * queues the replies, connects, and then pumps until the replies are handled. An accepted
 * "mobile/connect" reply first updates the account, the session key and the stage records, and
 * outside a stage or jigsaw a "getUserInfoAll" request then loads the rest. The scene at the
 * moment of signing in therefore matters as much as the reply. The loops reuse one fixture, so
 * requests and records pile up and a case must count from its own start.
 */
#include <string>
#include <vector>

#include "FlowsTestSupport.h"
#include "core/NoticePopup.h"
#include "core/ProgressPopup.h"
#include "engine/services/Settings.h"

namespace {

class SignInFlowTest : public FlowsTest {
protected:
    void SetUp() override {
        FlowsTest::SetUp();
        // The scene decides whether the whole state is loaded after the sign-in, so the tests
        // begin from a known one.
        goTo(SCENE_LOGIN);
    }

    // Signs in with the next "mobile/connect" reply and waits until every reply is in.
    void signIn(const std::string& reply) {
        // The reply has to be queued before connect(), which sends its request at once.
        server.script("mobile/connect", {ServerReply::json(reply)});
        manager->connect();
        // A fatal assertion in a helper ends the helper alone; the calling test still runs its own
        // checks afterwards.
        ASSERT_TRUE(settle());
    }

    // Searches the activity calls recorded so far. They outlast a loop pass, so a case that
    // expects no logout must clear the records first.
    static bool hasLogout() {
        for (const gk::ActivityCallRecord& record : gk::StandInActivity::records())
            if (record.method == "facebookLogout") return true;
        return false;
    }
};

// Holds the reply back so that the request and the overlay can be examined while the sign-in is
// still waiting.
TEST_F(SignInFlowTest, TheSignInCarriesTheDeviceAndThePlayerAndWaitsUnderTheOverlay) {
    struct Case {
        const char* name;
        const char* loginUserId;
        const char* expectedPlayerId;
    };
    const Case cases[] = {{"game-services player", "", "gp-3"}, {"social sign-in", "sn-41", "sn-41"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list of received requests keeps growing, so its size now is the index of the next
        // request to arrive.
        const size_t before = server.received().size();
        // The same player id is set in both cases. It is sent as "gp-3" when loginUserId is empty,
        // and gives way to "sn-41" when that is set.
        user->playerId = "gp-3";
        user->loginUserId = c.loginUserId;
        user->email = "mira@example.test";
        server.script("mobile/connect", {ServerReply::heldBack()});
        manager->connect();
        // The cast gives null both for no overlay and for an overlay of another type, so the
        // assertion covers the two.
        auto* shown = dynamic_cast<ProgressPopup*>(overlay());
        ASSERT_NE(shown, nullptr);
        EXPECT_FALSE(shown->isAutoHide());
        EXPECT_FALSE(handler->hasQueue()) << "the sign-in goes out at once, past the queue";
        // The request must have reached the server before received()[before] is read, or the index
        // would lie past the end.
        ASSERT_TRUE(pumpUntil([&] { return server.heldCount() == 1; }));
        const ReceivedRequest got = server.received()[before];
        // Comparing whole vectors pins the order of the parameters as well as their presence, and
        // an extra one fails too.
        EXPECT_EQ(got.keys(), (std::vector<std::string>{"cmd", "accesstoken", "isguest", "login", "deviceid",
                                                        "language", "country", "agent", "playerid", "email",
                                                        "keyhash", "sessionkey", "version", "devicetype"}));
        EXPECT_EQ(got.param("isguest"), "1");
        EXPECT_EQ(got.param("login"), "1");
        EXPECT_EQ(got.param("playerid"), c.expectedPlayerId);
        EXPECT_EQ(got.param("email"), "mira@example.test");
        EXPECT_FALSE(got.param("deviceid").empty());
        EXPECT_TRUE(user->isGuest);
        // settle() waits for outstanding replies, so the held one has to be let go first.
        server.release();
        ASSERT_TRUE(settle());
        goTo(SCENE_LOGIN);
    }
}

// Statuses 200 and 201 refuse the sign-in. Another code such as 202 goes on exactly like 0: it
// takes the new session key and loads the whole state.
TEST_F(SignInFlowTest, ASignInIsJudgedByItsStatus) {
    struct Case {
        const char* name;
        int status;
        bool refused;
    };
    const Case cases[] = {{"accepted", 0, false},
                          {"refused", 200, true},
                          {"refused for good", 201, true},
                          {"another code", 202, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        goTo(SCENE_LOGIN);
        // The checks below expect exact counts, so events and activity calls of the previous case
        // must not be left over.
        events.clear();
        gk::StandInActivity::clearRecords();
        // Starts from the opposite of what a refusal sets, and with a recognisable key, so that
        // both a change and a missing change show up.
        user->isGuest = false;
        handler->sessionKey = "old";
        const size_t before = server.received().size();
        signIn("{\"packet_status\":" + std::to_string(c.status) +
               ",\"packet_reason\":\"Signed in elsewhere\",\"useridx\":\"77\",\"sessionkey\":\"s-new\"}");
        EXPECT_EQ(handler->state, NET_READY);
        if (c.refused) {
            EXPECT_EQ(commandsSince(before), std::vector<std::string>{"mobile/connect"});
            EXPECT_EQ(manager->getCurrentSceneType(), SCENE_LOGIN);
            EXPECT_EQ(overlay(), nullptr);
            // Must be fatal, since the next line reads the first entry.
            ASSERT_EQ(recordedPopups().size(), 1u);
            const std::string popup = recordedPopups()[0];
            // An entry reads like "1000 1000 NoticePopup". Cutting at the first space drops the
            // leading number, leaving " 1000 NoticePopup" to compare.
            EXPECT_EQ(popup.substr(popup.find(' ')), " 1000 NoticePopup")
                << "recorded at the lower drawing order";
            auto* notice = manager->getCurrentScene()->getChildByTag<NoticePopup>(manager->getPopupTags()[0]);
            ASSERT_NE(notice, nullptr);
            EXPECT_EQ(notice->getPopupType(), POPUP_FACEBOOK_SESSION);
            EXPECT_EQ(notice->getText(), "Signed in elsewhere");
            EXPECT_EQ(events["facebook_loginupdate"], 1);
            EXPECT_TRUE(user->isGuest) << "signed out";
            EXPECT_TRUE(hasLogout());
            // The refusing reply carries "s-new" as well, so keeping "old" shows that its key was
            // ignored.
            EXPECT_EQ(handler->sessionKey, "old");
        } else {
            EXPECT_EQ(commandsSince(before), (std::vector<std::string>{"mobile/connect", "getUserInfoAll"}));
            EXPECT_EQ(manager->getCurrentSceneType(), SCENE_EPISODE);
            EXPECT_EQ(handler->sessionKey, "s-new");
            // Indexing the map creates a missing entry with the value 0, so this also holds when
            // the event was never sent.
            EXPECT_EQ(events["facebook_loginupdate"], 0);
            EXPECT_FALSE(hasLogout());
        }
    }
}

TEST_F(SignInFlowTest, TheAcceptedSignInKeepsThePlayersIdsAndLoadsTheWholeState) {
    // The whole state is requested straight after the sign-in reply, with no pause for the test to
    // step in, so its answer is queued beforehand.
    server.script("getUserInfoAll",
                  {ServerReply::json(R"({"packet_status":0,"useridx":"77","coin":340,"stage":12,"name":"Mira",
        "episodes":[{"episode":1},{"episode":2}]})")});
    signIn(R"({"packet_status":0,"useridx":"77","userkey":"k-2","userid":"sn-2","sessionkey":"s-2",
               "stages":[{"A":3,"B":3,"C":40,"D":1}]})");
    EXPECT_EQ(user->userIdx, "77");
    EXPECT_EQ(loom::Settings::getInstance()->getString("user_idx", ""), "77");
    EXPECT_EQ(user->userKey, "k-2");
    EXPECT_EQ(user->userId, "sn-2");
    // This record arrives in the sign-in reply; the whole-state reply has no "stages" and must not
    // wipe it.
    ASSERT_NE(user->getUserStage(3), nullptr);
    EXPECT_EQ(user->getUserStage(3)->star, 3);
    EXPECT_EQ(user->getUserStage(3)->playtime, 40);
    const ReceivedRequest whole = server.received().back();
    EXPECT_EQ(whole.cmd, "getUserInfoAll");
    EXPECT_EQ(whole.keys(), (std::vector<std::string>{"cmd", "checkoffer", "maxepisode", "checkdaily",
                                                      "sessionkey", "version", "devicetype"}));
    EXPECT_EQ(whole.param("maxepisode"), "36");
    // The key from the sign-in reply is already in use on the very next request.
    EXPECT_EQ(whole.param("sessionkey"), "s-2");
    EXPECT_EQ(user->coin, 340);
    // The reply's "stage" value ends up as the best stage, and the current episode is 2, the last
    // of the two episodes listed.
    EXPECT_EQ(user->bestStage, 12);
    EXPECT_EQ(user->getCurrentEpisode(), 2);
    EXPECT_EQ(manager->getCurrentSceneType(), SCENE_EPISODE);
}

TEST_F(SignInFlowTest, OnlyTheExactTextOneMakesANewPlayer) {
    struct Case {
        // The text is pasted in unquoted, so its own quotes decide the JSON type: "\"1\"" becomes
        // a string and "1" a number, which does not count.
        const char* value;  // as it stands in the reply
        bool newPlayer;
    };
    const Case cases[] = {{"\"1\"", true}, {"\"true\"", false}, {"\"01\"", false},
                          {"\"\"", false}, {"1", false},        {"\"1 \"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        goTo(SCENE_LOGIN);
        // Preset to the opposite of the expected value, so a sign-in that leaves the flag
        // untouched fails in both directions.
        user->isNewUser = !c.newPlayer;
        signIn(std::string("{\"packet_status\":0,\"useridx\":\"77\",\"isnewuser\":") + c.value + "}");
        EXPECT_EQ(user->isNewUser, c.newPlayer);
    }
}

// The store is emptied only when an accepted reply names a non-empty account that differs from a
// non-empty stored one. With 77 stored and 78 in the reply, the old stage 5 and the coins go,
// while stage 2 from the same reply remains, which proves the order.
TEST_F(SignInFlowTest, AnotherAccountEmptiesTheLocalStoreBeforeItsRecordsAreWritten) {
    struct Case {
        const char* name;
        // Status 300 keeps account 77 and the old store, yet the stage records of that reply are
        // still written.
        int status;
        const char* storedIdx;
        const char* replyIdx;  // null: the reply names no account
        bool reset;
        const char* idxAfter;
        const char* storedIdxAfter;
    };
    const Case cases[] = {
        {"another account", 0, "77", "78", true, "78", "78"},
        {"the same account", 0, "77", "77", false, "77", "77"},
        {"first sign-in on this device", 0, "", "78", false, "78", "78"},
        {"a reply without an account", 0, "77", nullptr, false, "77", "77"},
        {"another account, not accepted", 300, "77", "78", false, "77", "77"},
        {"an empty account", 0, "77", "", false, "77", "77"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        goTo(SCENE_LOGIN);
        user->userIdx = c.storedIdx;
        loom::Settings::getInstance()->setString("user_idx", c.storedIdx);
        // 555 marks the old store: after a reset the value reads 100, otherwise it stays.
        loom::Settings::getInstance()->setInt("user_coin", 555);
        addStageRecord(5, 3, 1, 1, 1, 1);
        std::string reply =
            "{\"packet_status\":" + std::to_string(c.status) + R"(,"stages":[{"A":2,"B":3,"C":60,"D":0}])";
        // A null leaves the field out of the reply, while an empty string sends it with no value;
        // both must keep the stored account.
        if (c.replyIdx) reply += std::string(",\"useridx\":\"") + c.replyIdx + "\"";
        // The whole state that follows names the account as the server knows it.
        server.script(
            "getUserInfoAll",
            {ServerReply::json(std::string("{\"packet_status\":0,\"useridx\":\"") + c.idxAfter + "\"}")});
        signIn(reply + "}");
        EXPECT_EQ(rowCount("SELECT COUNT(*) FROM tbl_stage WHERE stage=5"), c.reset ? 0 : 1);
        EXPECT_EQ(loom::Settings::getInstance()->getInt("user_coin", 0), c.reset ? 100 : 555);
        // The query selects the star value itself rather than a count, so 3 is the value sent for
        // stage 2.
        EXPECT_EQ(rowCount("SELECT star FROM tbl_stage WHERE stage=2"), 3)
            << "the reply's records come after";
        EXPECT_NE(user->getUserStage(2), nullptr);
        EXPECT_EQ(user->userIdx, c.idxAfter);
        // The default "?" tells a missing key from one stored as an empty text.
        EXPECT_EQ(loom::Settings::getInstance()->getString("user_idx", "?"), c.storedIdxAfter);
    }
}

TEST_F(SignInFlowTest, SigningInAgainDuringPlayLeavesThePlayerThere) {
    struct Case {
        SceneType scene;
        bool loadsWholeState;
    };
    const Case cases[] = {
        {SCENE_STAGE, false}, {SCENE_PUZZLE, false}, {SCENE_EPISODE, true}, {SCENE_LOGIN, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        goTo(c.scene);
        const size_t before = server.received().size();
        signIn(R"({"packet_status":0,"useridx":"77","sessionkey":"s-5"})");
        EXPECT_EQ(overlay(), nullptr);
        // Two commands mean the sign-in and the whole state; one means that the sign-in was not
        // followed by a load.
        EXPECT_EQ(commandsSince(before).size(), c.loadsWholeState ? 2u : 1u);
        EXPECT_EQ(manager->getCurrentSceneType(), c.loadsWholeState ? SCENE_EPISODE : c.scene);
        EXPECT_EQ(handler->sessionKey, "s-5");
    }
}

TEST_F(SignInFlowTest, WithoutAConnectionTheGameGoesOnFromTheLocalStore) {
    struct Case {
        const char* name;
        SceneType scene;
        int storedBestStage;
        bool newPlayer;
        SceneType after;
    };
    const Case cases[] = {
        {"a player without progress", SCENE_LOGIN, 0, true, SCENE_EPISODE},
        {"a player with progress", SCENE_LOGIN, 4, false, SCENE_EPISODE},
        {"during a stage", SCENE_STAGE, 4, false, SCENE_STAGE},
        {"during a jigsaw", SCENE_PUZZLE, 0, true, SCENE_PUZZLE},
    };
    setOnline(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        goTo(c.scene);
        // Clears what memory holds, so the values checked below must have been read from the local
        // store.
        user->isNewUser = false;
        user->bestStage = 0;
        // A stored best stage of 0 makes a new player even though a record for stage 7 exists; 4
        // does not.
        loom::Settings::getInstance()->setInt("user_stage", c.storedBestStage);
        addStageRecord(7, 0, 1, 0, 0, 0);
        // Nothing is pumped afterwards: without a connection the whole flow finishes inside this
        // call.
        manager->connect();
        EXPECT_EQ(overlay(), nullptr);
        EXPECT_EQ(user->isNewUser, c.newPlayer);
        EXPECT_EQ(manager->getCurrentSceneType(), c.after);
        EXPECT_EQ(handler->state, NET_READY);
        ASSERT_NE(user->getUserStage(7), nullptr) << "the player's records come from the local store";
        // The list spans the cases run so far, so one request from an earlier pass would fail here
        // too.
        EXPECT_TRUE(server.received().empty());
    }
}

TEST_F(SignInFlowTest, AFailedWholeStateKeepsTheSceneAndLeavesTheNoticeToTheQueue) {
    // A default reply answers each attempt alike, which the three tries for the whole state need.
    server.setDefault("getUserInfoAll", ServerReply::json("{\"packet_status\":500}"));
    server.script("mobile/connect",
                  {ServerReply::json(R"({"packet_status":0,"useridx":"77","sessionkey":"s-6"})")});
    manager->connect();
    // Waits for the lost-connection signal, which comes after the last of the three tries.
    ASSERT_TRUE(pumpUntil([&] { return lostConnects == 1; }));
    EXPECT_EQ(server.commands(), (std::vector<std::string>{"mobile/connect", "getUserInfoAll",
                                                           "getUserInfoAll", "getUserInfoAll"}));
    EXPECT_EQ(manager->getCurrentSceneType(), SCENE_LOGIN);
    EXPECT_TRUE(built.empty()) << "no map without the player's state";
    EXPECT_EQ(user->coin, 100);
    // The three failures together leave a single notice.
    EXPECT_EQ(recordedPopups(), std::vector<std::string>{"1000 1000 NoticePopup"});
}

}  // namespace

// A player who never reached the server has records to sync but no ids to sync with. When the
// sign-in the queue makes for them finds no server, the waiting requests are answered from the
// local store and the screen stays; the queue used to sign in again on every poll, rebuilding the
// map each time and never answering (a stage's step notice waited for ever).
TEST_F(SignInFlowTest, WithNoServerToReachTheQueueAnswersFromTheLocalStoreAndTheScreenStays) {
    const struct {
        const char* name;
        SceneType scene;
    } cases[] = {{"on the map", SCENE_EPISODE}, {"during a stage", SCENE_STAGE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        goTo(c.scene);
        // The pointer is compared later, because a rebuilt scene of the same type would pass a
        // check of the type.
        loom::Scene* screen = manager->getCurrentScene();
        const size_t builtBefore = built.size();
        // Without ids and a session key, the queue has to sign in before it can sync the record
        // added below.
        user->userId.clear();
        user->userKey.clear();
        handler->sessionKey.clear();
        // Nothing answers at this endpoint. Unlike with setOnline(false), the attempt is really
        // made and fails.
        handler->endpointUrl = "http://127.0.0.1:1/api/interface.php";
        addUnsyncedStage(3);
        // The queued request writes its answer through this pointer, so the vector must live until
        // the polling is over.
        std::vector<Heard> heard;
        queueRequest("getUserEpisode", true, &heard);
        ASSERT_TRUE(pumpUntil([&heard] { return !heard.empty(); })) << "the request is answered";
        // Further polls give a repeated sign-in, a second answer or a rebuilt map the chance to
        // appear before the counts are checked.
        polls(6);
        EXPECT_EQ(heard.size(), 1u);
        EXPECT_EQ(manager->getCurrentScene(), screen);
        EXPECT_EQ(built.size(), builtBefore) << "no scene was built again";
        EXPECT_EQ(handler->state, NET_READY);
        // Both cases add stage 3, so the count stays 1 in the second pass as well.
        EXPECT_EQ(rowCount("SELECT COUNT(*) FROM tbl_stage WHERE sync = 0"), 1) << "the record still waits";
    }
}
