/*
 * Starts stages and jigsaws through the manager, with a scripted server or from the local store,
 * and checks what the player pays, what data the scene gets and where the player lands. The calls
 * only begin a start: the answer is handled while the test pumps, and only then are the wand
 * taken, GameManager::stageInfo filled and the scene built. While one start waits, the manager
 * ignores others. A failed stage start leads back to the map, whereas a refused jigsaw leaves the
 * current scene in place. Wands, connection and replies must therefore be set before the start,
 * and the results read after settling.
 */
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "FlowsTestSupport.h"
#include "core/GameConfig.h"
#include "core/GameRanges.h"
#include "engine/services/Settings.h"
#include "foundation/JsonUtil.h"
#include "stage/StageInfo.h"

namespace {

// Stage 1 of the fixture catalogue is a 10 x 10 picture; stage 6 is not in it.
class StageStartFlowTest : public FlowsTest {
protected:
    void SetUp() override {
        FlowsTest::SetUp();
        // Five wands of five, with -1 for no refill running.
        setWands(5, 5, -1);
        // Lies well before kNow, so a test can tell an untouched time from one rewritten by a new
        // refill.
        setStoredBrushTime(kNow - 40000);
    }

    // Starts the stage and waits until its answer has been handled.
    void start(int stage, int step, bool fresh) {
        // With fresh false the start is a replay, which keeps the current stage data instead of
        // beginning anew.
        manager->stageLoading(stage, step, fresh);
        ASSERT_TRUE(settle());
    }
    // Serves the next stage start with this reply (online), or lets the local store answer.
    void serveStart(bool online, const std::string& reply) {
        setOnline(online);
        // Offline the reply is not queued, since no request would collect it and it would be left
        // for a later start.
        if (online) server.script("stage/postStageStart", {ServerReply::json(reply)});
    }
    // Looks through the scenes listed in built, so a stage scene left there by an earlier start
    // would count as well.
    bool openedStage() const {
        for (const BuiltScene& scene : built)
            if (scene.type == SCENE_STAGE) return true;
        return false;
    }
    // The notice recorded on the running scene, or null.
    NoticePopup* shownNotice() const {
        // The last tag belongs to the latest popup. The empty check comes first because back() on
        // an empty vector is undefined.
        const std::vector<int> tags = manager->getPopupTags();
        return tags.empty() ? nullptr : manager->getCurrentScene()->getChildByTag<NoticePopup>(tags.back());
    }
};

TEST_F(StageStartFlowTest, TheStartCarriesTheEpisodeStageAndStep) {
    // The episode number sent comes from the player's episode data, so it is set here and not
    // passed to the start.
    rapidjson::Document episode;
    episode.Parse(R"({"episode":2})");
    user->setEpisodeData(episode);
    start(14, 3, true);
    ASSERT_FALSE(server.received().empty());
    // The start is the first request; taking the last one could pick up a request that follows the
    // answer.
    const ReceivedRequest got = server.received().front();
    EXPECT_EQ(got.keys(), (std::vector<std::string>{"cmd", "episode", "stage", "step", "gametype",
                                                    "sessionkey", "version", "devicetype"}));
    EXPECT_EQ(got.param("episode"), "2");
    EXPECT_EQ(got.param("stage"), "14");
    EXPECT_EQ(got.param("step"), "3");
    EXPECT_EQ(got.param("gametype"), "1");
}

// An opened stage takes one wand unless the membership makes them unlimited. If no refill is
// running, the payment starts one: 5 wands with time -1 become 4 with time 0, while 3 wands with
// time 200 become 2 and keep 200.
TEST_F(StageStartFlowTest, OpeningAStageCostsOneWandUnlessTheyAreUnlimited) {
    struct Case {
        const char* name;
        int brush;
        // -1 means that no refill is running; 0 or more is the time of a refill under way.
        int brushTime;
        int membership;
        int brushAfter;
        int brushTimeAfter;
        bool opens;
    };
    const Case cases[] = {
        {"the last wand", 1, -1, 0, 0, 0, true},
        {"full wands start the refill", 5, -1, 0, 4, 0, true},
        {"a refill under way goes on", 3, 200, 0, 2, 200, true},
        {"unlimited wands", 5, -1, 1, 5, -1, true},
        {"unlimited wands, none in hand", 0, 900, 1, 0, 900, true},
        {"no wand", 0, 900, 0, 0, 900, false},
    };
    // The same table runs both ways, because the rules for wands must not depend on who answers
    // the start.
    for (bool online : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (online ? ", online" : ", offline"));
            goTo(SCENE_EPISODE);
            setWands(c.brush, 5, c.brushTime);
            user->membershipType = c.membership;
            const int64_t storedBefore = kNow - 40000;
            setStoredBrushTime(storedBefore);
            const size_t before = server.received().size();
            // The server accepts even the start without a wand, so it is the game itself that
            // turns that case away once the reply is in.
            serveStart(online, stageReply(1));
            start(1, 1, true);
            EXPECT_EQ(user->brush, c.brushAfter);
            EXPECT_EQ(user->brushTime, c.brushTimeAfter);
            // The default -9 matches no expected value, so a count that was never stored fails.
            EXPECT_EQ(loom::Settings::getInstance()->getInt("user_brush", -9), c.brushAfter);
            // A refill started here is counted from now, also by a later catch-up.
            const bool refillStarted = c.brushTime == -1 && c.brushTimeAfter == 0;
            EXPECT_EQ(storedBrushTime(), refillStarted ? kNow : storedBefore);
            EXPECT_EQ(openedStage(), c.opens);
            EXPECT_EQ(manager->getCurrentSceneType(), c.opens ? SCENE_STAGE : SCENE_EPISODE);
            // Stage data is left behind only when the scene opened; otherwise other code could
            // take a stage that never started for the current one.
            EXPECT_EQ(GameManager::stageInfo != nullptr, c.opens);
            if (online && !c.opens) {
                // The start is still sent without a wand, and the episode request that follows
                // reloads the map.
                EXPECT_EQ(commandsSince(before),
                          (std::vector<std::string>{"stage/postStageStart", "getUserEpisode"}))
                    << "back to the map";
            }
            user->membershipType = 0;
        }
    }
}

TEST_F(StageStartFlowTest, AnOfflineStartTakesTheCatalogueAndThePlayersRecord) {
    // The last four numbers are earlier plays: 2 + 1 + 0 + 4 = 7. Starting step 2 raises its count
    // from 1 to 2, which gives the total of 8 expected below.
    addStageRecord(1, 3, 2, 1, 0, 4);
    serveStart(false, "");
    start(1, 2, true);
    ASSERT_TRUE(openedStage());
    const StageInfo* info = GameManager::stageInfo.get();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->stage, 1);
    EXPECT_EQ(info->step, 2);
    EXPECT_EQ(info->size, 10);
    // The local store counts this start of step 2 in the record, as the server does.
    EXPECT_EQ(info->playCount, 8);
    EXPECT_EQ(user->getUserStage(1)->play2count, 2);
    EXPECT_EQ(info->clearState, 3);
    EXPECT_EQ(info->answer, "Katze") << "the answer in the player's language";
    EXPECT_EQ(info->playIdx, "");
    EXPECT_EQ(info->episode, user->getCurrentEpisode());
    EXPECT_EQ(info->playTime, 0);
    // Reads the count from the table itself, as the record in memory could have been raised
    // without being saved.
    EXPECT_EQ(rowCount("SELECT play2count FROM tbl_stage WHERE stage=1"), 2)
        << "the local store counted the start";
}

// The reply carries the picture of stage 1 for a start of stage 2, so a picture taken from the
// local catalogue would be noticed.
TEST_F(StageStartFlowTest, AnOnlineStartTakesTheServersStageAndItems) {
    // The nines must not show up in the result: the server's counts win over the local record.
    addStageRecord(2, 3, 9, 9, 9, 9);
    serveStart(true, stageReply(1, R"("playidx":"p-31","stage":{"play1count":1,"play2count":"2","playtime":0},
                                    "items":{"I1":4,"U1":1})"));
    start(2, 1, true);
    ASSERT_TRUE(openedStage());
    const StageInfo* info = GameManager::stageInfo.get();
    ASSERT_NE(info, nullptr);
    // The stage number remains the one asked for, whichever picture the server sends.
    EXPECT_EQ(info->stage, 2);
    EXPECT_EQ(info->colorInfo,
              StageInfo::create(1, GameConfig::getInstance()->getStageInfo(1).definition, 1, 0)->colorInfo)
        << "the server's picture";
    EXPECT_EQ(info->answer, "Server");
    // 1 + 2 = 3, with the second count sent as text: a number in quotes is counted too.
    EXPECT_EQ(info->playCount, 3);
    EXPECT_EQ(info->clearState, 0);
    EXPECT_EQ(info->playIdx, "p-31");
    EXPECT_EQ(user->items[1]->count, 4);
    EXPECT_TRUE(user->items[1]->unlock);
}

TEST_F(StageStartFlowTest, AReplayKeepsTheStageAndItsTimeAFreshStartBeginsAgain) {
    serveStart(false, "");
    start(1, 1, true);
    // Holding a reference keeps the first object alive, so a new one cannot get the same address
    // and the later comparison by pointer is sound.
    loom::RefPtr<StageInfo> first = GameManager::stageInfo;
    ASSERT_NE(first, nullptr);
    // Two different times show which one a replay takes: it drops back from 300 to 95, losing the
    // time spent since the last cleared step.
    first->stepClearTime = 95;
    first->playTime = 300;
    first->stepResults[0] = "1B";

    start(1, 3, false);
    EXPECT_EQ(GameManager::stageInfo, first) << "the same stage data";
    EXPECT_EQ(first->step, 3);
    EXPECT_EQ(first->playTime, 95) << "the clock goes on from the last cleared step";
    EXPECT_EQ(first->stepResults[0], "1B");
    EXPECT_EQ(manager->freshLoad, false);

    // A fresh start replaces the object altogether, so neither the clock nor the step results
    // carry over.
    start(1, 1, true);
    ASSERT_NE(GameManager::stageInfo, nullptr);
    EXPECT_NE(GameManager::stageInfo, first);
    EXPECT_EQ(GameManager::stageInfo->playTime, 0);
    EXPECT_EQ(manager->freshLoad, true);
}

// Whatever stops the start, be it the catalogue, the reply or the scene itself, the outcome is the
// same: five wands, no refill begun, no stage data and a notice on a newly built map.
TEST_F(StageStartFlowTest, AStartThatCannotOpenCostsNothingAndGoesBackToTheMap) {
    struct Case {
        const char* name;
        bool online;
        int stage;
        std::string reply;
        // Makes the building of the stage scene fail, the latest point at which a start can break
        // off, when the data is already valid.
        bool sceneFails;
    };
    const Case cases[] = {
        {"a stage outside the catalogue", false, 6, "", false},
        {"a picture that is not JSON", true, 1,
         R"({"packet_status":0,"stage_deploy":{"definition":"{baseinfo","answer":"x"}})", false},
        {"a picture without its cells", true, 1,
         R"({"packet_status":0,"stage_deploy":{"definition":"{\"baseinfo\":\"10\"}"}})", false},
        {"a refusal", true, 1, R"({"packet_status":300})", false},
        {"a refusal with its reason", true, 1, R"({"packet_status":300,"packet_reason":"Come back later"})",
         false},
        {"a stage scene that cannot be built", false, 1, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        goTo(SCENE_EPISODE);
        setWands(5, 5, -1);
        failStageBuilds = c.sceneFails;
        serveStart(c.online, c.reply);
        start(c.stage, 1, true);
        EXPECT_EQ(user->brush, 5);
        // Still -1: a wand taken and handed back must not leave a refill running.
        EXPECT_EQ(user->brushTime, -1);
        EXPECT_FALSE(openedStage());
        EXPECT_EQ(GameManager::stageInfo, nullptr);
        EXPECT_EQ(manager->getCurrentSceneType(), SCENE_EPISODE);
        ASSERT_FALSE(built.empty()) << "the map is loaded again";
        EXPECT_EQ(built.back().type, SCENE_EPISODE);
        // The player is told, on the map that came back.
        NoticePopup* notice = shownNotice();
        ASSERT_NE(notice, nullptr);
        // The notice has to hang on the new map; on the scene that was replaced it would vanish
        // with it.
        EXPECT_EQ(notice->getParent(), manager->getCurrentScene());
        EXPECT_EQ(notice->getPopupType(), POPUP_FACEBOOK_SESSION);
        rapidjson::Document reply;
        reply.Parse(c.reply.c_str());
        // The text is the server's reason, or empty if it gave none. The offline cases have no
        // reply to parse, so they expect an empty text directly.
        EXPECT_EQ(notice->getText(), c.online ? JsonUtil::getStr(reply, "packet_reason", "") : "");
        // A notice or a failing build left over would spoil the next case, so both are undone
        // here.
        manager->removeAllPopup();
        failStageBuilds = false;
    }
}

TEST_F(StageStartFlowTest, WithoutAWandTheMapComesBackWithoutANotice) {
    setWands(0, 5, 900);
    // The server would allow the start, so the missing wand alone is what stops it.
    serveStart(true, stageReply(1));
    start(1, 1, true);
    ASSERT_FALSE(built.empty());
    EXPECT_EQ(built.back().type, SCENE_EPISODE);
    EXPECT_EQ(shownNotice(), nullptr) << "the map offers wands instead";
}

TEST_F(StageStartFlowTest, AReplayWhosePictureIsRefusedDoesNotOpenTheOldOne) {
    // The first start succeeds and leaves valid stage data behind, which the refused replay could
    // wrongly fall back on.
    serveStart(false, "");
    start(1, 1, true);
    ASSERT_NE(GameManager::stageInfo, nullptr);
    goTo(SCENE_STAGE);
    // Read after the first start has been paid for, so only a charge for the replay would change
    // it.
    const int wands = user->brush;
    serveStart(true, R"({"packet_status":0,"stage_deploy":{"definition":"nonsense"}})");
    start(1, 2, false);
    EXPECT_FALSE(openedStage());
    EXPECT_EQ(user->brush, wands);
    EXPECT_EQ(manager->getCurrentSceneType(), SCENE_EPISODE);
}

TEST_F(StageStartFlowTest, EveryStageSceneIsBuiltWithPlayableData) {
    for (bool online : {true, false}) {
        for (int stage : {1, 2, 3, 10, 20, 700}) {
            SCOPED_TRACE(std::to_string(stage) + (online ? " online" : " offline"));
            setWands(5, 5, -1);
            // This reply accepts the start but brings no picture, so the online stage too must be
            // filled from the game's own data.
            serveStart(online, "{\"packet_status\":0}");
            start(stage, 1, true);
            ASSERT_TRUE(openedStage());
            for (const BuiltScene& scene : built)
                if (scene.type == SCENE_STAGE) {
                    // Playability was noted when the scene was built, so this checks the data the
                    // scene received and not what is current now.
                    EXPECT_TRUE(scene.stagePlayable);
                }
            // No goTo() separates the passes, so the list is emptied by hand; otherwise an earlier
            // stage scene would satisfy the next check.
            built.clear();
        }
    }
}

TEST_F(StageStartFlowTest, ASecondStartWhileOneWaitsIsIgnored) {
    struct Case {
        const char* name;
        bool online;
    };
    const Case cases[] = {{"online", true}, {"offline", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        goTo(SCENE_EPISODE);
        setWands(5, 5, -1);
        setOnline(c.online);
        const size_t before = server.received().size();
        // Calls the manager directly, since start() would settle and leave nothing pending for the
        // next two calls to run into.
        manager->stageLoading(1, 1, true);
        EXPECT_TRUE(manager->isStartPending());
        manager->stageLoading(2, 1, true);
        // A jigsaw start is held back by a waiting stage start as well, as the two share the
        // pending state.
        manager->puzzleLoading(10, 1);
        ASSERT_TRUE(settle());
        EXPECT_FALSE(manager->isStartPending());
        EXPECT_EQ(user->brush, 4) << "one start, one wand";
        ASSERT_NE(GameManager::stageInfo, nullptr);
        EXPECT_EQ(GameManager::stageInfo->stage, 1);
        int stageScenes = 0;
        for (const BuiltScene& scene : built) stageScenes += scene.type == SCENE_STAGE ? 1 : 0;
        EXPECT_EQ(stageScenes, 1);
        // Online only the first start sends a request; offline nothing reaches the server.
        EXPECT_EQ(commandsSince(before).size(), c.online ? 1u : 0u);
        // The local store counts a start in the stage's record, so a missing row shows that the
        // ignored start never got that far.
        EXPECT_EQ(rowCount("SELECT COUNT(*) FROM tbl_stage WHERE stage=2"), 0);
    }
}

TEST_F(StageStartFlowTest, AStartDroppedWithTheQueueDoesNotHoldBackTheNext) {
    // Keeps the first start waiting, so it can be dropped while its reply is still on the way.
    server.script("stage/postStageStart", {ServerReply::heldBack()});
    manager->stageLoading(1, 1, true);
    ASSERT_TRUE(pumpUntil([&] { return server.heldCount() == 1; }));
    // The player chose to restart after a lost connection.
    handler->reset();
    // The late reply belongs to a request that was dropped, and must neither open stage 1 nor take
    // a wand.
    server.release();
    EXPECT_FALSE(manager->isStartPending());
    start(2, 1, true);
    ASSERT_TRUE(openedStage());
    EXPECT_EQ(GameManager::stageInfo->stage, 2);
    // From 5 to 4: only the second start was paid for.
    EXPECT_EQ(user->brush, 4);
}

TEST_F(StageStartFlowTest, EachAnsweredStartCountsTowardsTheInterstitial) {
    // With the key removed the count begins at 0, so the first start must store 1.
    loom::Settings::getInstance()->deleteKey("stage_interstitial");
    serveStart(false, "");
    start(1, 1, true);
    EXPECT_EQ(loom::Settings::getInstance()->getInt("stage_interstitial", -1), 1);
    setWands(0, 5, 100);
    start(1, 1, true);
    EXPECT_EQ(loom::Settings::getInstance()->getInt("stage_interstitial", -1), 2)
        << "counted without a wand too";
}

// The count comes from the settings file, which may hold anything: it goes on from within the range
// of a count, never wrapping round.
TEST_F(StageStartFlowTest, AStoredStartCountBeyondAnyCountGoesOnFromTheLargest) {
    // The stored value is first brought into the range from 0 to kMostCount and then raised by
    // one: -5 counts as 0 and gives 1, while 9e15 counts as kMostCount.
    const struct {
        int64_t stored;
        int64_t after;
    } cases[] = {{INT_MAX, GameRanges::kMostCount + 1}, {int64_t(9e15), GameRanges::kMostCount + 1}, {-5, 1}};
    serveStart(false, "");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // Stored as 64 bits, because 9e15 does not fit into an int.
        loom::Settings::getInstance()->setInt64("stage_interstitial", c.stored);
        start(1, 1, true);
        EXPECT_EQ(loom::Settings::getInstance()->getInt64("stage_interstitial", -1), c.after);
    }
}

// ------------------------------------------------------------------------------------- jigsaw

TEST_F(StageStartFlowTest, AJigsawStartOpensTheJigsawSceneOnlineAndOffline) {
    struct Case {
        int stage;
        int step;
        bool opens;
    };
    // Stages 11 and 0 have no jigsaw to open, and the player stays on the map.
    const Case cases[] = {{10, 2, true}, {700, 3, true}, {11, 1, false}, {0, 1, false}};
    for (bool online : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.stage) + (online ? " online" : " offline"));
            goTo(SCENE_EPISODE);
            // The server's default reply is enough here, so only the connection is switched;
            // serveStart() would queue a reply for the stage command.
            setOnline(online);
            const size_t before = server.received().size();
            manager->puzzleLoading(c.stage, c.step);
            // The overlay is up as soon as the call returns, offline as well, and must be gone
            // after settling.
            EXPECT_NE(overlay(), nullptr);
            ASSERT_TRUE(settle());
            if (online) {
                // The request goes out for the stages that do not open too, so they are turned
                // away only after the answer.
                ASSERT_EQ(commandsSince(before), std::vector<std::string>{"puzzle/postPuzzleStart"});
                EXPECT_EQ(server.received().back().param("stage"), std::to_string(c.stage));
                EXPECT_EQ(server.received().back().param("step"), std::to_string(c.step));
            }
            EXPECT_EQ(overlay() == nullptr, true);
            EXPECT_EQ(manager->getCurrentSceneType(), c.opens ? SCENE_PUZZLE : SCENE_EPISODE);
            if (c.opens) {
                ASSERT_EQ(built.size(), 1u);
                EXPECT_EQ(built[0].a, c.stage);
                EXPECT_EQ(built[0].b, c.step);
            } else {
                EXPECT_TRUE(built.empty());
            }
            EXPECT_EQ(user->brush, 5) << "a jigsaw costs no wand";
        }
    }
}

// Unlike a refused stage start, this builds no scene at all: the notice appears on the map that is
// already showing.
TEST_F(StageStartFlowTest, AJigsawTheServerRefusesOpensNothingAndSaysSo) {
    struct Case {
        const char* name;
        std::string reply;
        const char* text;
    };
    const Case cases[] = {
        {"with a reason", R"({"packet_status":300,"packet_reason":"Not yet"})", "Not yet"},
        {"without one", R"({"packet_status":201})", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        goTo(SCENE_EPISODE);
        // A recognisable number of pieces, which a refused start must leave as it is.
        user->piece = 40;
        server.script("puzzle/postPuzzleStart", {ServerReply::json(c.reply)});
        manager->puzzleLoading(10, 2);
        ASSERT_TRUE(settle());
        EXPECT_EQ(manager->getCurrentSceneType(), SCENE_EPISODE);
        EXPECT_TRUE(built.empty()) << "no jigsaw scene";
        EXPECT_EQ(overlay(), nullptr);
        NoticePopup* notice = shownNotice();
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->getPopupType(), POPUP_FACEBOOK_SESSION);
        EXPECT_EQ(notice->getText(), c.text);
        EXPECT_EQ(user->piece, 40);
        EXPECT_EQ(user->brush, 5);
        EXPECT_FALSE(manager->isStartPending());
        manager->removeAllPopup();
    }
}

// ------------------------------------------------------------------------ the scene moved on

TEST_F(StageStartFlowTest, AReplyAfterItsSceneIsGoneLeavesTheScreenAlone) {
    struct Case {
        const char* name;
        const char* cmd;
        // The functions capture the fixture and run later inside the loop, once the scene and the
        // held reply are in place.
        std::function<void()> startFlow;
    };
    const Case cases[] = {
        {"stage start", "stage/postStageStart", [this] { manager->stageLoading(1, 1, true); }},
        {"jigsaw start", "puzzle/postPuzzleStart", [this] { manager->puzzleLoading(10, 1); }},
        {"episode", "getUserEpisode", [this] { manager->episodeLoading(2); }},
        {"whole state", "getUserInfoAll", [this] { manager->gameLoading(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        goTo(SCENE_EPISODE);
        setWands(5, 5, -1);
        // The same accepting reply serves the four commands, so it is the scene change and not a
        // refusal that keeps them from acting.
        server.script(c.cmd, {ServerReply::heldBack(stageReply(1))});
        c.startFlow();
        ASSERT_TRUE(pumpUntil([&] { return server.heldCount() == 1; }));
        // The login failed meanwhile and the game went back to the sign-in scene.
        manager->changeScene(SCENE_LOGIN);
        // Emptied after the change of scene, so anything listed later was built by the late reply.
        built.clear();
        server.release();
        ASSERT_TRUE(settle());
        EXPECT_EQ(manager->getCurrentSceneType(), SCENE_LOGIN);
        EXPECT_TRUE(built.empty());
        EXPECT_EQ(user->brush, 5);
        EXPECT_EQ(GameManager::stageInfo, nullptr);
        EXPECT_FALSE(manager->isStartPending());
    }
}

}  // namespace
