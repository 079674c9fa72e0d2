/*
 * Plays a game against a running server and compares what the two hold afterwards. The tests
 * follow one pattern: sign in or clear a stage, disturb something such as the connection, a reply,
 * the session or the phone, wait for the network to settle, then read the server's rows and the
 * game's UserInfo side by side. Several check that a thing done twice counts once. Singletons are
 * rebuilt when the game restarts, so values needed later are copied out first.
 */
#include "OnlinePlay.h"
#include "core/DatabaseUtil.h"
#include "core/FacebookUtil.h"
#include "core/IapUtil.h"
#include "core/NetworkHandler.h"
#include "core/NetworkRequest.h"
#include "server/Database.h"
#include "server/PlayerStore.h"

namespace {

TEST_F(OnlinePlay, ANewPlayerPlaysStageOneOnlineAndAfterARestartOfBothTheProgressIsThere) {
    ASSERT_TRUE(playOneStage()) << seen.str();
    EXPECT_NE(seen.str().find("card of stage 1"), std::string::npos);
    ASSERT_FALSE(playerIdx().empty()) << "the server's index of the new player";
    // Bots are rows of the same table, so the filter is needed to count real players.
    EXPECT_EQ(serverValue("SELECT COUNT(*) FROM players WHERE is_bot = 0"), 1);
    EXPECT_EQ(playerValue("best_stage"), 1);
    EXPECT_EQ(stageValue(1, "star"), "3");
    EXPECT_EQ(stageValue(1, "play1count"), "1");
    EXPECT_EQ(stageValue(1, "play4count"), "1") << "each step's start reached the server";
    EXPECT_EQ(playerValue("brush"), 5) << "the start's wand came back with the clear";

    stopServer();
    // The server is back before the game restarts, because restartGame reads the endpoint from the
    // running server.
    startServer();
    restartGame();
    // Emptied so that a card found below can only come from the second run.
    seen.str("");
    ASSERT_TRUE(playOneStage()) << seen.str();
    EXPECT_NE(seen.str().find("card of stage 2"), std::string::npos) << "the map offers the next stage";
    EXPECT_EQ(serverValue("SELECT COUNT(*) FROM players WHERE is_bot = 0"), 1) << "the same player signed in again";
    EXPECT_EQ(playerValue("best_stage"), 2);
    EXPECT_EQ(stageValue(2, "star"), "3");
    EXPECT_EQ(UserInfo::getInstance()->bestStage, 2);
}

TEST_F(OnlinePlay, PlayedOfflineTheSyncBringsTheServerLevelWithoutDoublingAnything) {
    ASSERT_TRUE(playOneStage()) << seen.str();
    const std::string idx = playerIdx();

    // Offline: stage 2 is played and the jigsaw-piece gift taken, the local store answering.
    gk::StandInActivity::setNetworkConnected(false);
    // The connection is already off at this point, so the launch and sign-in happen offline too,
    // not just the stage.
    restartGame();
    seen.str("");
    ASSERT_TRUE(playOneStage()) << seen.str();
    EXPECT_NE(seen.str().find("card of stage 2"), std::string::npos);
    // The reply is ignored on purpose: what the local store did with the gift is read from
    // UserInfo afterwards.
    NetworkRequest* gift = NetworkRequest::create("postItemUnlock", [](bool, const rapidjson::Document&) {}, true);
    gift->addParams("item", "10");
    gift->addParams("invite", "0");
    NetworkHandler::getInstance()->sendRequest(gift);
    ASSERT_TRUE(settle());
    EXPECT_EQ(UserInfo::getInstance()->piece, 100);
    EXPECT_TRUE(DatabaseUtil::getInstance()->hasSync());
    EXPECT_EQ(playerValue("best_stage"), 1) << "the server has not heard yet";

    // Online again; the first sync's reply is lost after the server applied it, and the game sends
    // the same sync again.
    loseTheNextReply("mobile/sync", gkserver::Fault::Kind::Status, 500);
    // The fault is in place before the connection returns, so it is the first sync that meets it.
    gk::StandInActivity::setNetworkConnected(true);
    restartGame();
    ASSERT_TRUE(signInToTheMap());
    // The pending mark outlives the lost reply and goes away once a sync is confirmed, so this
    // waits for the second attempt.
    ASSERT_TRUE(runUntil([] { return !DatabaseUtil::getInstance()->hasSync(); })) << "the sync went through";
    // An unused fault would mean that the sync was sent only once, and the counts below would then
    // prove nothing about repeats.
    ASSERT_TRUE(server->faults().empty()) << "the lost reply was played";
    EXPECT_EQ(playerIdx(), idx);
    EXPECT_EQ(playerValue("best_stage"), 2);
    EXPECT_EQ(stageValue(2, "star"), "3");
    EXPECT_EQ(stageValue(2, "play1count"), "1") << "the offline start, counted once";
    EXPECT_EQ(stageValue(1, "play1count"), "1");
    EXPECT_EQ(playerValue("piece"), 100) << "the gift's pieces, once though the sync came twice";
    EXPECT_EQ(serverValue("SELECT unlocked FROM items WHERE item = 10 AND player = " + idx), 1);
    // Reloads the player from the server, so the 100 checked next is the server's figure and not
    // the one left over from offline play.
    GameManager::getInstance()->onLoadUserInfo(1);
    ASSERT_TRUE(settle());
    EXPECT_EQ(UserInfo::getInstance()->piece, 100) << "the game and the server agree";
}

TEST_F(OnlinePlay, AStoreReceiptConfirmedTwiceIsGrantedOnce) {
    ASSERT_TRUE(signInToTheMap());
    const std::string receipt = R"({"orderid":"GPA.3301-7","payload":"receipt-payload","signature":"sig",)"
                                R"("token":"token","productid":"59c8dbd64f9e5"})";
    // The first confirmation is carried out, but its reply never reaches the game: the receipt
    // stays with the game, which confirms it again when the store restores the purchase.
    loseTheNextReply("payment/postBuyProduct", gkserver::Fault::Kind::Http, 502);
    gk::StandInActivity::scriptPurchase(1, receipt);
    IapUtil::getInstance()->buyProduct("59c8dbd64f9e5", [] {}, 0, 0);
    ASSERT_TRUE(runUntil([] { return !IapUtil::getInstance()->purchaseInProgress; }) && settle());
    // The purchase is already booked on the server, 100 + 100 = 200, while the game still shows
    // the 100 it started with.
    EXPECT_EQ(playerValue("coin"), 200);
    EXPECT_EQ(UserInfo::getInstance()->coin, 100) << "the game has not heard of it";

    // The restore delivers the very same receipt, order id included, which is what lets the server
    // see that it was granted before.
    gk::StandInActivity::scriptRestore(4, receipt);
    IapUtil::getInstance()->restoreProduct([] {});
    ASSERT_TRUE(settle());
    // Waits for the balance itself, since an idle network alone does not show that the restored
    // purchase has reached the game.
    ASSERT_TRUE(runUntil([] { return UserInfo::getInstance()->coin == 200; }) && settle());
    EXPECT_EQ(playerValue("coin"), 200) << "granted once";
    EXPECT_EQ(serverValue("SELECT COUNT(*) FROM purchases"), 1);
    EXPECT_EQ(UserInfo::getInstance()->coin, 200);
}

TEST_F(OnlinePlay, AWandSentByOnePlayerIsReceivedByTheOther) {
    ASSERT_TRUE(signInToTheMap());
    // Copied now, because switching phones rebuilds UserInfo for the other player.
    const std::string first = playerIdx();
    const std::string firstUserId = UserInfo::getInstance()->userId;

    switchPhone("b");
    ASSERT_TRUE(signInToTheMap());
    const std::string second = playerIdx();
    ASSERT_NE(second, first);
    ASSERT_NE(UserInfo::getInstance()->getFriendInfo(first), nullptr) << "players on one server are friends";
    FacebookUtil::getInstance()->fbSendGift(first, firstUserId);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(UserInfo::getInstance()->hasNoGift(first));
    const std::string secondUserId = UserInfo::getInstance()->userId;

    switchPhone("a");
    ASSERT_TRUE(signInToTheMap());
    ASSERT_EQ(playerIdx(), first);
    // Starting a stage costs a wand, 5 down to 4. That makes room for the gift to show as a step
    // back up to 5.
    GameManager::getInstance()->stageLoading(1, 1, true);
    ASSERT_TRUE(runUntil([] { return sceneType() == SCENE_STAGE; }) && settle());
    EXPECT_EQ(UserInfo::getInstance()->brush, 4);
    FacebookUtil* gifts = FacebookUtil::getInstance();
    gifts->fbGetInbox();
    ASSERT_TRUE(settle());
    bool fromSecond = false;
    for (const auto& entry : gifts->inbox) fromSecond = fromSecond || (entry->type == "GIFT" && entry->friendIdx == second);
    EXPECT_TRUE(fromSecond) << "the wand is in the inbox";
    // Taken before the claim, as the inbox may hold other entries too; the claim must lower it by
    // exactly one.
    const int waiting = UserInfo::getInstance()->inboxCount;
    gifts->fbReceiveGift(second, secondUserId);
    ASSERT_TRUE(settle());
    EXPECT_EQ(UserInfo::getInstance()->brush, 5);
    EXPECT_EQ(playerValue("brush"), 5);
    EXPECT_EQ(UserInfo::getInstance()->inboxCount, waiting - 1);
    // A claimed gift keeps its row and gets an answer time, so the claim can be counted
    // afterwards.
    EXPECT_EQ(serverValue("SELECT COUNT(*) FROM gifts WHERE kind = 'GIFT' AND answered_at IS NOT NULL AND sender = " +
                          second),
              1);
    gifts->fbReceiveGift(second, secondUserId);
    ASSERT_TRUE(settle());
    // The answered filter is dropped here on purpose, so that a new, unanswered gift from the
    // second claim would be counted as well.
    EXPECT_EQ(serverValue("SELECT COUNT(*) FROM gifts WHERE kind = 'GIFT' AND sender = " + second), 1)
        << "claimed once, and nothing new made by the second claim";
}

TEST_F(OnlinePlay, ASessionThatExpiredIsRenewedByTheGamesLoginPath) {
    ASSERT_TRUE(signInToTheMap());
    const std::string session = NetworkHandler::getInstance()->sessionKey;
    ASSERT_FALSE(session.empty());
    const int64_t idx = std::stoll(playerIdx());
    // The coin figure is changed directly in the database, where the game cannot know of it.
    // Seeing 777 later proves that a real reply arrived after the session had been expired.
    server->withDatabase([idx](gkserver::Database& db) {
        db.run("UPDATE players SET coin = 777 WHERE idx = ?", {idx});
        gkserver::PlayerStore(db).expireSessions(idx);
    });
    // This request goes out with the expired session. The game has to log in and still get the
    // reload answered, without the test repeating the call.
    GameManager::getInstance()->onLoadUserInfo(1);
    ASSERT_TRUE(settle());
    EXPECT_EQ(UserInfo::getInstance()->coin, 777) << "the reload was answered after the login";
    EXPECT_NE(NetworkHandler::getInstance()->sessionKey, session);
    EXPECT_FALSE(NetworkHandler::getInstance()->sessionKey.empty());
    // A single row passes the filter, so the renewal made one session and not several.
    EXPECT_EQ(serverValue("SELECT COUNT(*) FROM sessions WHERE expires_at > 0 AND player = " + playerIdx()), 1)
        << "the login's new session";
    EXPECT_EQ(sceneType(), SCENE_EPISODE) << "the player stays on the map";
}

}  // namespace
