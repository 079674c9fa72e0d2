#include <memory>
#include <sstream>

#include "GlTestSupport.h"
#include "GoldenImage.h"
#include "LaunchScenario.h"
#include "core/GameManager.h"
#include "desktop/HeadlessPlayer.h"
#include "foundation/ButtonGroup.h"
#include "foundation/SelectButton.h"
#include "jigsaw/BoardStateText.h"
#include "jigsaw/PuzzleMain.h"
#include "map/EpisodeMain.h"
#include "map/NavigatePanel.h"

namespace {

// Whole screens of the game as a new player sees them, offline, drawn on a 360 x 640 frame (the
// phone's shape at half its size) and compared with their golden pictures. The host's own
// headless player plays the road from the sign-in scene to the board; only the compared screens
// are drawn.
class GoldenScreens : public LaunchScenario {
protected:
    void SetUp() override {
        LaunchScenario::SetUp();
        loom::OffscreenGlContext* context = gltest::sharedContext();
        ASSERT_NE(context, nullptr);
        std::string error;
        renderer = loom::GlesRenderer::create(*context, &error);
        ASSERT_NE(renderer, nullptr) << error;
        loom::Director* director = loom::Director::getInstance();
        // The game keeps a view it finds, as on the phone.
        director->setGLView(loom::GLView::create("Glimmerknot", loom::Size2(360, 640)));
        director->setRenderer(renderer.get());
        director->setDrawsEveryFrame(false);
        gk::StandInActivity::setNetworkConnected(false);
        ASSERT_TRUE(startGame());
        player = std::make_unique<HeadlessPlayer>(log);
        player->setMilestoneHook([this](const std::string& name, int) { milestones.push_back(name); });
    }
    void TearDown() override {
        player.reset();
        LaunchScenario::TearDown();
        loom::Director::getInstance()->setRenderer(nullptr);
        loom::Director::getInstance()->setDrawsEveryFrame(true);
        renderer.reset();
    }

    // Frames with the player looking after each, until it reaches the milestone.
    bool playUntil(const std::string& milestone, int cap = 3000) {
        player->look();
        for (int i = 0; i < cap; ++i) {
            if (std::find(milestones.begin(), milestones.end(), milestone) != milestones.end()) return true;
            runFrames(1);
            player->look();
        }
        return false;
    }
    // On the map with its tutorial up, before the player follows it.
    bool reachTheMapTutorial() {
        if (!playUntil("episode-map")) return false;
        return runUntil([] {
            loom::Scene* scene = loom::Director::getInstance()->getRunningScene();
            return scene && scene->getChildByTag(GameManager::kTutorialTag);
        });
    }
    loom::DecodedImage screen() {
        loom::Director::getInstance()->drawScene();
        loom::DecodedImage picture;
        EXPECT_TRUE(renderer->readScreen(picture));
        return picture;
    }

    std::unique_ptr<loom::GlesRenderer> renderer;
    std::ostringstream log;
    std::unique_ptr<HeadlessPlayer> player;
    std::vector<std::string> milestones;
};

TEST_F(GoldenScreens, SignIn) {
    ASSERT_TRUE(playUntil("sign-in-taps-play")) << log.str();
    EXPECT_TRUE(gltest::GoldenImage::matches("sign-in", screen()));
}

TEST_F(GoldenScreens, MapWithItsTutorial) {
    ASSERT_TRUE(playUntil("map-tutorial")) << log.str();
    EXPECT_TRUE(gltest::GoldenImage::matches("map-tutorial", screen()));
}

TEST_F(GoldenScreens, StageCardPopup) {
    ASSERT_TRUE(playUntil("stage-card-1")) << log.str();
    EXPECT_TRUE(gltest::GoldenImage::matches("stage-card", screen()));
}

TEST_F(GoldenScreens, BoardMidPlay) {
    ASSERT_TRUE(playUntil("board-mid-play")) << log.str();
    EXPECT_TRUE(gltest::GoldenImage::matches("board-mid-play", screen()));
}

TEST_F(GoldenScreens, DrawerWithTheEpisodeList) {
    ASSERT_TRUE(reachTheMapTutorial()) << log.str();
    // Past the tutorial, the player opens the drawer's map tab.
    GameManager::getInstance()->removeTutorial();
    runFrames(30);
    auto* map = dynamic_cast<EpisodeMain*>(mainLayer());
    ASSERT_NE(map, nullptr);
    auto* drawer = dynamic_cast<NavigatePanel*>(map->navigatePanel.get());
    ASSERT_TRUE(drawer && drawer->tabGroup && !drawer->tabGroup->getButtons().empty());
    tap(drawer->tabGroup->getButtons().front().get());
    runFrames(40);
    EXPECT_TRUE(gltest::GoldenImage::matches("drawer", screen()));
}

TEST_F(GoldenScreens, JigsawWithOnePieceLeft) {
    ASSERT_TRUE(reachTheMapTutorial()) << log.str();
    GameManager::getInstance()->removeTutorial();
    // The player comes back to a 5 x 5 jigsaw with every piece but the last one in place (as the
    // scene keeps it between visits), so one piece waits in the tray whatever its shuffle.
    const int stage = 10, step = 1, pieces = 25;
    BoardStateText::save(BoardStateText::key(UserInfo::getInstance()->userIdx, stage, step),
                         std::string(pieces - 1, '1') + "0");
    GameManager::getInstance()->changeScene(SCENE_PUZZLE, stage, step);
    runFrames(2);
    auto* jigsaw = dynamic_cast<PuzzleMain*>(mainLayer());
    ASSERT_NE(jigsaw, nullptr);
    runFrames(60);
    EXPECT_TRUE(gltest::GoldenImage::matches("jigsaw", screen()));
}

}  // namespace
