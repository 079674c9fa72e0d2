/*
 * Checks how a stage start is put together from three sources: the server's reply, the stage
 * catalogue and the player's own record. The fixture loads the catalogue on top of the fresh state
 * from StoreTest and switches the language to German, so the catalogue's answer for stage 1 is a
 * known word. Each test passes a success flag, a reply and a stage number to StageStartPlan::read
 * and compares the fields of the returned plan.
 */
#include <gtest/gtest.h>

#include <string>

#include "StoreTestSupport.h"
#include "core/GameConfig.h"
#include "core/GameRanges.h"
#include "core/StageStartPlan.h"
#include "foundation/LanguageManager.h"

using namespace storetest;

namespace {

// Stage 1 of the fixture catalogue: its definition and its answer word in German.
class StageStartPlanTest : public StoreTest {
protected:
    void SetUp() override {
        // The base has to run first, as it creates the player and store the tests use. It does not
        // reset the language, so the old code is saved here and put back in TearDown; otherwise
        // later tests would run in German.
        StoreTest::SetUp();
        GameConfig::getInstance()->setStageJson();
        savedLanguage = LanguageManager::getInstace()->languageCode;
        LanguageManager::getInstace()->languageCode = "de";
    }
    void TearDown() override {
        LanguageManager::getInstace()->languageCode = savedLanguage;
        StoreTest::TearDown();
    }
    std::string savedLanguage;
};

TEST_F(StageStartPlanTest, EachValueComesFromTheReplyWhenItCarriesItElseFromTheCatalogueAndTheRecord) {
    const std::string catalogue = GameConfig::getInstance()->getStageInfo(1).definition;
    ASSERT_FALSE(catalogue.empty());
    auto record = addStage(1, 3, 80);
    // The counts add up to 2 + 1 + 0 + 4 = 7, the play count expected wherever the reply brings no
    // usable stage; the three stars give clear state 3 there.
    record->play1count = 2;
    record->play2count = 1;
    record->play3count = 0;
    record->play4count = 4;
    struct Case {
        const char* name;
        bool ok;
        const char* reply;
        const char* definition;  // null: the catalogue's
        const char* answer;      // null: the catalogue's word in the player's language
        int playCount;
        int clearState;
        const char* playIdx;
        bool refused;
    };
    // A usable deploy object replaces both texts, so a definition without an answer gives an empty
    // answer, not the catalogue's. Play counts are summed, 1 + 2 + 3 + 4 = 10, and held at
    // kMostCount; a playtime of 5 gives clear state 3, a playtime of 0 gives 0.
    const Case cases[] = {
        {"the server's stage", true,
         R"({"packet_status":0,"playidx":"p-9","stage_deploy":{"definition":"{}","answer":"Haus"},
             "stage":{"play1count":1,"play2count":2,"play3count":3,"play4count":4,"playtime":0}})",
         "{}", "Haus", 10, 0, "p-9", false},
        {"cleared before on the server", true,
         R"({"packet_status":0,"stage_deploy":{"definition":"{}"},"stage":{"play1count":"2","playtime":5}})",
         "{}", "", 2, 3, "", false},
        {"answered by the local store", false, "{}", nullptr, nullptr, 7, 3, "", false},
        {"no picture in the reply", true, R"({"packet_status":0,"playidx":"p-1"})", nullptr, nullptr, 7, 3,
         "p-1", false},
        {"members of the wrong kind", true,
         R"({"packet_status":0,"stage_deploy":"x","stage":[1],"playidx":4})", nullptr, nullptr, 7, 3, "",
         false},
        {"counts that would overflow", true,
         R"({"stage_deploy":{"definition":"{}"},"stage":{"play1count":2147483647,"play2count":2147483647}})",
         "{}", "", GameRanges::kMostCount, 0, "", false},
        {"a refusal", true, R"({"packet_status":300})", nullptr, nullptr, 7, 3, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StageStartPlan plan = StageStartPlan::read(c.ok, json(c.reply), 1);
        EXPECT_EQ(plan.definition, c.definition ? c.definition : catalogue);
        EXPECT_EQ(plan.answer, c.answer ? c.answer : "Katze");
        EXPECT_EQ(plan.playCount, c.playCount);
        EXPECT_EQ(plan.clearState, c.clearState);
        EXPECT_EQ(plan.playIdx, c.playIdx);
        EXPECT_EQ(plan.refused, c.refused);
    }
}

TEST_F(StageStartPlanTest, AStageNeverPlayedStartsWithoutPlaysOrStars) {
    const StageStartPlan plan = StageStartPlan::read(false, json("{}"), 3);
    EXPECT_EQ(plan.playCount, 0);
    EXPECT_EQ(plan.clearState, 0);
    EXPECT_EQ(plan.definition, GameConfig::getInstance()->getStageInfo(3).definition);
}

TEST_F(StageStartPlanTest, AStageOutsideTheCatalogueHasNoPicture) {
    const StageStartPlan plan = StageStartPlan::read(false, json("{}"), 6);
    EXPECT_EQ(plan.definition, "");
    EXPECT_EQ(plan.answer, "");
}

}  // namespace
