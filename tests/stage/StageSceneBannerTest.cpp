#include <gtest/gtest.h>

#include "StageSceneTestSupport.h"
#include "bridge/StandInActivity.h"

namespace {

// The bottom banner with the stand-in activity: shown while a stage scene runs, hidden when the
// game goes elsewhere.
class StageSceneBannerTest : public stagescene::StageSceneFixture {
protected:
    void SetUp() override {
        gk::StandInActivity::reset();
        gk::StandInActivity::setBannerLoaded(true);
        StageSceneFixture::SetUp();
    }
    void TearDown() override {
        StageSceneFixture::TearDown();
        // Comes after the base teardown, so a banner change made while the popups go cannot reach
        // the next test.
        gk::StandInActivity::reset();
    }
};

TEST_F(StageSceneBannerTest, ShownWhileAStageRunsAndHiddenOnceTheGameLeavesTheStages) {
    const struct {
        const char* name;
        SceneType next;
        bool shownAfter;
    } cases[] = {
        {"the next stage keeps it", SCENE_STAGE, true},
        {"the map hides it", SCENE_EPISODE, false},
        {"the sign-in hides it", SCENE_LOGIN, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeStage(12, {"1100", "0110", "0011", "1001"});
        ASSERT_NE(openScene(), nullptr);
        EXPECT_TRUE(gk::StandInActivity::isBannerShown());
        GameManager::getInstance()->changeScene(c.next);
        frames(2);
        EXPECT_EQ(gk::StandInActivity::isBannerShown(), c.shownAfter);
    }
}

}  // namespace
