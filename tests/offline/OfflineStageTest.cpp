/*
 * Plays stages with the connection off and follows the progress from the requests to the local
 * store, back into UserInfo when the map opens, and into the lists kept for the next sync. One
 * helper sends a request and waits for its sender to be told; the stage and map helpers are built
 * on it and send their requests one after another, each waiting for the last. The user, the store
 * and the request handler are singletons, so the fixture resets them around every test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bridge/StandInActivity.h"
#include "core/DatabaseUtil.h"
#include "core/GameManager.h"
#include "core/NetworkHandler.h"
#include "core/NetworkRequest.h"
#include "core/UserInfo.h"
#include "engine/Engine.h"
#include "engine/services/Settings.h"
#include "foundation/EncryptUtil.h"
#include "support/FramePump.h"
#include "support/TestEnvironment.h"

namespace {

using Params = std::vector<std::pair<std::string, std::string>>;

// The road of one stage with the network switched off: every request goes through the queue,
// which hands it to the local store; the senders hear (false, {}) and carry on from local data.
class OfflineStageTest : public ::testing::Test {
protected:
    // The connection is off and the key set before the store and the user are rebuilt, so the
    // first local read already happens under the test's conditions. The old instances go first, or
    // progress from an earlier test would still be in memory.
    void SetUp() override {
        env = std::make_unique<TestEnvironment>();
        gk::StandInActivity::reset();
        gk::StandInActivity::setNetworkConnected(false);
        EncryptUtil::setKey("KWORMZEB");
        UserInfo::destroyInstance();
        DatabaseUtil::destroyInstance();
        DatabaseUtil::getInstance()->init();
        user = UserInfo::getInstance();
        user->setLocalUserinfoAll();
        handler = NetworkHandler::getInstance();
        handler->initNetwork();
        GameManager::getInstance()->changeScene(SCENE_EPISODE);
        // One frame is run so that the map scene is in place before a test sends anything.
        loom::Director::getInstance()->mainLoop(1.0 / 60);
    }
    // The handler is not destroyed like the other singletons; it is initialised again and lives on
    // into the next test. The environment was built first and goes last.
    void TearDown() override {
        handler->initNetwork();
        gk::StandInActivity::reset();
        UserInfo::destroyInstance();
        DatabaseUtil::destroyInstance();
        env.reset();
    }

    // Queues an offline-capable request and waits until its sender has heard back; the answer is
    // handed to `then`, as a reply handler would take it.
    void exchange(const std::string& cmd, const Params& params,
                  std::function<void(bool, const rapidjson::Document&)> then = nullptr) {
        // A count instead of a flag, so a reply delivered twice shows up as 2. heardOk starts as
        // true, so a false can only have come from the reply.
        int heard = 0;
        bool heardOk = true;
        NetworkRequest* request = NetworkRequest::create(
            cmd,
            [&heard, &heardOk, then](bool ok, const rapidjson::Document& reply) {
                ++heard;
                heardOk = ok;
                if (then) then(ok, reply);
            },
            true);
        for (const auto& entry : params) request->addParams(entry.first, entry.second);
        handler->sendRequest(request);
        // A failed ASSERT leaves this helper but not its caller, which goes on with its next
        // request; the command in the message tells which exchange timed out.
        ASSERT_TRUE(gktest::pumpFramesUntil([&heard] { return heard > 0; })) << cmd;
        EXPECT_EQ(heard, 1) << cmd;
        EXPECT_FALSE(heardOk) << cmd << " was answered by the local store";
    }

    // The requests of one cleared stage in the order they are sent: the start at step 1, an update
    // for each of steps 1 to 3, then the completion as step 4 with the total play time.
    void playStage(int stage, int playtime, int pieces) {
        const std::string number = std::to_string(stage);
        const std::string episode = std::to_string(user->getCurrentEpisode());
        exchange("stage/postStageStart",
                 {{"episode", episode}, {"stage", number}, {"step", "1"}, {"gametype", "1"}});
        for (int step = 1; step <= 3; ++step)
            exchange("stage/postStageUpdate", {{"stage", number},
                                               {"episode", episode},
                                               {"step", std::to_string(step)},
                                               {"playtime", "30"},
                                               {"playidx", ""}});
        Params completed = {{"stage", number},
                            {"episode", episode},
                            {"step", "4"},
                            {"playtime", std::to_string(playtime)},
                            {"playidx", ""}};
        // With no pieces found the parameter is left out altogether instead of being sent as 0.
        if (pieces > 0) completed.emplace_back("piece", std::to_string(pieces));
        exchange("stage/postStageCompleted", completed);
    }

    // Back on the map: the episode load is answered locally and the map reads the store.
    void openMap() {
        const int episode = user->getCurrentEpisode();
        // Offline the reply comes with ok false, and that is the branch that matters here: the
        // episode is loaded from the store first, then its stages, then the puzzle stages.
        exchange("getUserEpisode", {{"episode", std::to_string(episode)}}, [this, episode](bool ok, auto&) {
            if (ok) return;
            user->setLocalEpisodeData(episode);
            user->updateLocalStage();
            user->updateLocalPuzzleStage();
        });
    }

    std::unique_ptr<TestEnvironment> env;
    UserInfo* user = nullptr;
    NetworkHandler* handler = nullptr;
};

TEST_F(OfflineStageTest, AStageClearedWithoutAConnectionShowsOnTheMapAndWaitsForTheSync) {
    // The count is stored before initItemList builds the items from the settings, so the player
    // owns one of item 2 to use up.
    loom::Settings::getInstance()->setInt("item_2", 1);
    user->initItemList();

    playStage(10, 128, 4);
    exchange("stage/postStageUseItem", {{"playidx", ""}, {"item", "2"}});
    // Four of these are the pieces sent with the completion; the rest come from clearing the
    // stage.
    EXPECT_EQ(user->piece, 34) << "four pieces found and the stage's bonus";
    EXPECT_EQ(user->items[2]->count, 0);

    openMap();
    std::shared_ptr<UserStage> cleared = user->getUserStage(10);
    ASSERT_NE(cleared, nullptr);
    EXPECT_EQ(cleared->star, 3);
    EXPECT_EQ(cleared->playtime, 128);
    EXPECT_EQ(cleared->play1count, 1);
    EXPECT_EQ(cleared->play4count, 1);
    EXPECT_EQ(user->getStageCount(10), 3);
    EXPECT_EQ(user->bestStage, 10);

    // The next stage, started and given up after its first step.
    exchange("stage/postStageStart", {{"episode", "1"}, {"stage", "11"}, {"step", "1"}, {"gametype", "1"}});
    openMap();
    ASSERT_NE(user->getUserStage(11), nullptr);
    EXPECT_EQ(user->getStageCount(11), 0);
    // Starting stage 11 gives it a record, but the best stage moves only with a clear.
    EXPECT_EQ(user->bestStage, 10);

    // What waits for the next connection.
    DatabaseUtil* store = DatabaseUtil::getInstance();
    EXPECT_TRUE(store->hasSync());
    // Stages are joined by && and their fields by |. Stage 10 of episode 1 has one play in each of
    // the four steps, 3 stars and 128 seconds. Stage 11 has the single play of its first step, and
    // zeros for all it never reached.
    EXPECT_EQ(store->getStageList(), "10|1|1|1|1|1|3|128&&11|1|1|0|0|0|0|0");
    // The second pair holds the one use of item 2, and the last pair ends with the 34 pieces.
    EXPECT_EQ(store->getItemList(), "0|0&&0|1&&0|0&&0|0&&0|0&&0|0&&0|0&&0|0&&0|0&&0|34");
    EXPECT_TRUE(gktest::pumpFramesUntil([this] { return !handler->hasQueue(); })) << "every request answered";
}

}  // namespace
