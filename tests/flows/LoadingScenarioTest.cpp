/*
 * Walks the whole way from sign-in to a started stage in one test, run once for each road with the
 * same steps and different expectations. Each step calls the game manager and then settles the
 * queue, so that the replies and any requests they lead to are finished before the state is
 * checked. At the end the commands the server received are compared as a whole, in order, with the
 * list of the road.
 */
#include <ostream>
#include <string>
#include <vector>

#include "FlowsTestSupport.h"
#include "stage/StageInfo.h"

namespace {

// The road from the sign-in scene to a running stage, through the real queue: signing in loads
// the player and opens the map, an episode is opened, and a stage is started from it; once against
// the loopback server and once with the network switched off, each from a fresh install.
struct Road {
    const char* name;
    bool online;
    // The commands the server must see, in order; offline the list is empty, as nothing may reach
    // it.
    std::vector<std::string> commands;
};

// googletest finds this by its name and argument types, and prints the road's name in its messages
// instead of raw bytes.
void PrintTo(const Road& road, std::ostream* out) {
    *out << road.name;
}

class LoadingScenarioTest : public FlowsTest, public ::testing::WithParamInterface<Road> {};

TEST_P(LoadingScenarioTest, SignInLoadThePlayerOpenAnEpisodeAndStartAStage) {
    const Road& c = GetParam();
    // The server may have read requests earlier, so the count is kept and only later commands are
    // compared at the end.
    const size_t before = server.received().size();
    setOnline(c.online);
    // Without ids and a session key nobody is signed in, so whatever the checks find later has to
    // come from this run.
    user->userIdx = "";
    user->userKey = "";
    handler->sessionKey = "";
    goTo(SCENE_LOGIN);
    // The replies are scripted for both roads. Offline they stay unused, and the values checked
    // there must come from the local side.
    server.script("mobile/connect", {ServerReply::json(R"({"packet_status":0,"useridx":"90","userkey":"k-90",
        "userid":"sn-90","sessionkey":"s-90","isnewuser":"1"})")});
    server.script("getUserInfoAll", {ServerReply::json(R"({"packet_status":0,"useridx":"90","coin":250,
        "stage":1,"brushmax":5,"episodes":[{"episode":1,"status":1}],
        "stages":[{"stage":1,"star":3,"playtime":70,"play1count":1,"play2count":1,"play3count":1,"play4count":1}]})")});
    server.script("getUserEpisode", {ServerReply::json(R"({"packet_status":0,"episode":{"episode":1},
        "admingiftlist":" "})")});
    server.script("stage/postStageStart", {ServerReply::json(stageReply(2, R"("playidx":"p-1")"))});
    // Five of five wands with a time of -1 is the full state, in which no refill is running.
    setWands(5, 5, -1);

    // This one call signs in, loads the player and opens the map, so both of the first two
    // commands belong to it.
    manager->connect();
    ASSERT_TRUE(settle());
    EXPECT_EQ(manager->getCurrentSceneType(), SCENE_EPISODE);
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(handler->state, NET_READY);
    if (c.online) {
        EXPECT_EQ(user->userIdx, "90");
        EXPECT_EQ(handler->sessionKey, "s-90");
        EXPECT_EQ(user->coin, 250);
    } else {
        EXPECT_TRUE(user->isNewUser) << "nothing stored: a new player";
    }

    manager->episodeLoading(1);
    ASSERT_TRUE(settle());
    EXPECT_EQ(manager->getCurrentSceneType(), SCENE_EPISODE);
    EXPECT_EQ(user->getCurrentEpisode(), 1);

    manager->stageLoading(2, 1, true);
    ASSERT_TRUE(settle());
    EXPECT_EQ(manager->getCurrentSceneType(), SCENE_STAGE);
    // The switch takes effect on screen with a frame, so one is run before the running scene is
    // compared with the manager's.
    loom::Director::getInstance()->mainLoop(1.0 / 60);
    EXPECT_EQ(loom::Director::getInstance()->getRunningScene(), manager->getCurrentScene());
    ASSERT_NE(GameManager::stageInfo, nullptr);
    EXPECT_TRUE(GameManager::stageInfo->isPlayable());
    EXPECT_EQ(GameManager::stageInfo->stage, 2);
    EXPECT_EQ(GameManager::stageInfo->playIdx, c.online ? "p-1" : "");
    // stageReply() puts in the answer "Server", which the local catalogue does not use for this
    // stage. The answer therefore shows where the stage data came from.
    EXPECT_EQ(GameManager::stageInfo->answer, c.online ? "Server" : "Ring");
    // Starting the stage costs one wand, 5 to 4, and since the wands are no longer full the refill
    // time goes from -1 to 0.
    EXPECT_EQ(user->brush, 4);
    EXPECT_EQ(user->brushTime, 0);
    EXPECT_EQ(commandsSince(before), c.commands);
    if (!c.online) {
        // Offline the start has to be counted in the local table.
        EXPECT_EQ(rowCount("SELECT play1count FROM tbl_stage WHERE stage=2"), 1);
    }
    EXPECT_EQ(lostConnects + lostConnectRetries, 0);
    // The popup list must be empty, so not even the offline road may bother the player with a
    // message.
    EXPECT_TRUE(manager->getPopupTags().empty()) << "no notice on the way";
}

INSTANTIATE_TEST_SUITE_P(
    Roads, LoadingScenarioTest,
    ::testing::Values(
        Road{"Online", true, {"mobile/connect", "getUserInfoAll", "getUserEpisode", "stage/postStageStart"}},
        Road{"Offline", false, {}}),
    [](const ::testing::TestParamInfo<Road>& info) { return std::string(info.param.name); });

}  // namespace
