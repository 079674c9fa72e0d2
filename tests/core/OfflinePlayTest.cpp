#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "StoreTestSupport.h"
#include "core/DatabaseUtil.h"
#include "core/UserInfo.h"
#include "engine/services/Settings.h"

using namespace storetest;

namespace {

using Params = std::vector<std::pair<std::string, std::string>>;

// A stage played without a connection, from the launch to the next synchronisation: every request
// reaches the local store the way the request queue hands it over when offline.
class OfflinePlayTest : public StoreTest {
protected:
    // The request's JSON object as the queue builds it: the command first, text parameters, then
    // the envelope's own members.
    void offline(const std::string& cmd, const Params& params) {
        std::string text = R"({"cmd":")" + cmd + '"';
        for (const auto& entry : params) text += R"(,")" + entry.first + R"(":")" + entry.second + '"';
        text += R"(,"sessionkey":"","version":"1.0.0","devicetype":"3"})";
        store->send(json(text));
    }

    // What the map does when it opens offline: the store answers the episode load, then the
    // player state is read back from it.
    void openMapOffline(int episode) {
        offline("getUserEpisode", {{"episode", std::to_string(episode)}});
        user->setLocalEpisodeData(episode);
        user->updateLocalStage();
        user->updateLocalPuzzleStage();
    }

    void playStageOffline(int stage, int playtime, int piecesFound) {
        const std::string number = std::to_string(stage);
        offline("stage/postStageStart",
                {{"episode", "1"}, {"stage", number}, {"step", "1"}, {"gametype", "1"}});
        for (int step = 1; step <= 3; ++step)
            offline("stage/postStageUpdate",
                    {{"stage", number}, {"episode", "1"}, {"step", std::to_string(step)}});
        offline("stage/postStageCompleted", {{"stage", number},
                                             {"playtime", std::to_string(playtime)},
                                             {"piece", std::to_string(piecesFound)},
                                             {"episode", "1"}});
    }

    void restart() {
        loom::Settings::getInstance()->reload();
        DatabaseUtil::destroyInstance();
        UserInfo::destroyInstance();
        user = UserInfo::getInstance();
        store = DatabaseUtil::getInstance();
        store->init();
        user->setLocalUserinfoAll();
    }
};

TEST_F(OfflinePlayTest, AStageClearedOfflineIsInThePlayerStateAndWaitsForTheNextSync) {
    // Signed in once before: the server knew stages 1 to 9.
    user->setLocalUserinfoAll();
    user->setStageData(json(R"([{"A":1,"B":3,"C":40},{"A":2,"B":3,"C":41},{"A":3,"B":3,"C":42},
        {"A":4,"B":3,"C":43},{"A":5,"B":3,"C":44},{"A":6,"B":3,"C":45},{"A":7,"B":3,"C":46},
        {"A":8,"B":3,"C":47},{"A":9,"B":3,"C":48}])"),
                       true);
    ASSERT_FALSE(store->hasSync());
    loom::Settings::getInstance()->setInt("item_1", 2);
    user->initItemList();

    // Stage 10 from its first step to the last, a potion used on the way, two pieces found.
    playStageOffline(10, 140, 2);
    offline("stage/postStageUseItem", {{"playidx", ""}, {"item", "1"}});
    EXPECT_EQ(user->piece, 32) << "the pieces found and the stage's bonus";
    EXPECT_EQ(user->items[1]->count, 1);
    EXPECT_EQ(user->getStageCount(10), 3) << "the record in memory follows the store at once";

    openMapOffline(1);
    std::shared_ptr<UserStage> cleared = user->getUserStage(10);
    ASSERT_NE(cleared, nullptr);
    EXPECT_EQ(cleared->star, 3);
    EXPECT_EQ(cleared->playtime, 140);
    EXPECT_EQ(cleared->play1count, 1);
    EXPECT_EQ(cleared->play2count, 1);
    EXPECT_EQ(cleared->play4count, 1);
    EXPECT_EQ(user->bestStage, 10);
    EXPECT_EQ(user->getCurrentEpisode(), 1);
    EXPECT_EQ(user->stages.size(), 10u);

    // A slower replay keeps the record's time; the record in memory follows at once.
    playStageOffline(10, 200, 0);
    EXPECT_EQ(cleared->playtime, 140);
    EXPECT_EQ(user->piece, 32);

    // The app is closed and opened again, still offline.
    restart();
    EXPECT_EQ(user->piece, 32);
    EXPECT_EQ(user->items[1]->count, 1);
    ASSERT_NE(user->getUserStage(10), nullptr);
    EXPECT_EQ(user->getUserStage(10)->star, 3);
    EXPECT_EQ(user->getUserStage(10)->playtime, 140);
    EXPECT_EQ(user->bestStage, 10);

    // Online again: the queue sends what changed offline, and the server takes it.
    ASSERT_TRUE(store->hasSync());
    EXPECT_EQ(store->getStageList(), "10|1|2|2|2|2|3|140");
    EXPECT_EQ(store->getPuzzleList(), "");
    EXPECT_EQ(store->getItemList(), "0|1&&0|0&&0|0&&0|0&&0|0&&0|0&&0|0&&0|0&&0|0&&0|32");
    store->syncComplete();
    EXPECT_FALSE(store->hasSync());

    // The next sign-in's short records do not undo the offline clear.
    user->setStageData(json(R"([{"A":10,"B":0,"C":0}])"), true);
    EXPECT_EQ(user->getUserStage(10)->star, 3);
    EXPECT_EQ(user->getUserStage(10)->playtime, 140);
    EXPECT_EQ(rowsOf("SELECT star, playtime, sync FROM tbl_stage WHERE stage=10"), (Rows{{3, 140, 1}}));
}

}  // namespace
