#include <gtest/gtest.h>

#include <sstream>

#include "core/DatabaseUtil.h"
#include "core/GameApplication.h"
#include "core/GameConfig.h"
#include "core/GameManager.h"
#include "core/LoginScene.h"
#include "core/NoticePopup.h"
#include "core/SceneFactory.h"
#include "core/TimerUtil.h"
#include "core/UserInfo.h"
#include "desktop/HeadlessPlayer.h"
#include "engine/Engine.h"
#include "engine/services/Settings.h"
#include "foundation/LanguageManager.h"
#include "support/TestEnvironment.h"

namespace {

class HeadlessPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        loom::FileUtils::getInstance()->setSearchPaths({GK_ASSETS_DIR});
        LanguageManager::getInstace()->init("en");
        TimerUtil::getInstance()->initTimer();
        GameConfig::getInstance()->setContentSize(640, 1137);
        GameApplication::registerScenes();
    }
    void TearDown() override {
        for (SceneType type : {SCENE_SPLASH, SCENE_LOGIN}) SceneFactory::registerBuilder(type, nullptr);
    }
    // Frames as the host runs them, the player looking after each.
    void play(int frames) {
        for (int i = 0; i < frames; ++i) {
            loom::Director::getInstance()->mainLoop(1.0 / 60);
            player.look();
        }
    }
    static size_t count(const std::string& text, const std::string& what) {
        size_t found = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++found;
        return found;
    }
    static double loginCount() {
        return loom::Settings::getInstance()->getDouble(LoginScene::kLoginCountKey, 0);
    }

    TestEnvironment env_;
    std::ostringstream out;
    HeadlessPlayer player{out};
};

TEST_F(HeadlessPlayerTest, PrintsEachSceneOnceAndPressesPlayASecondAfterTheSignInSceneAppeared) {
    // Without the activity there is no connection: Play goes on from the local store.
    GameManager::getInstance()->changeScene(SCENE_SPLASH);
    player.look();
    GameManager::getInstance()->changeScene(SCENE_LOGIN);
    play(59);
    EXPECT_EQ(count(out.str(), "== Splash scene, frame 0"), 1u) << out.str();
    EXPECT_EQ(count(out.str(), "== Sign-in scene, frame 1"), 1u) << out.str();
    EXPECT_NE(out.str().find("LoginScene tag=10"), std::string::npos);
    EXPECT_FALSE(player.pressedPlay()) << "not before a second has passed";

    play(3);
    EXPECT_TRUE(player.pressedPlay());
    EXPECT_EQ(loginCount(), 1) << "the tap reached the button";
    play(120);
    EXPECT_EQ(count(out.str(), "== The player taps Play."), 1u);
    EXPECT_EQ(loginCount(), 1) << "once only";
    EXPECT_EQ(count(out.str(), "== Episode map scene"), 1u) << out.str();
    EXPECT_EQ(player.scenesShown(), 3);
}

TEST_F(HeadlessPlayerTest, InAWindowWithoutAutoplayItOnlyLooks) {
    player.setPlays(false);
    GameManager::getInstance()->changeScene(SCENE_SPLASH);
    player.look();
    GameManager::getInstance()->changeScene(SCENE_LOGIN);
    play(180);
    EXPECT_EQ(count(out.str(), "== Sign-in scene"), 1u) << out.str();
    EXPECT_FALSE(player.pressedPlay());
    EXPECT_EQ(loginCount(), 0) << "the person at the window taps Play";
}

TEST_F(HeadlessPlayerTest, APopupOverTheSceneIsPrintedWhenItOpens) {
    GameManager::getInstance()->changeScene(SCENE_SPLASH);
    player.look();
    GameManager::getInstance()->showPopup(NoticePopup::create(POPUP_EXIT, "", nullptr), true);
    play(2);
    EXPECT_EQ(count(out.str(), "== A popup opens over it (tag 1000):"), 1u) << out.str();
    EXPECT_NE(out.str().find("NoticePopup tag=1000"), std::string::npos) << out.str();
}

// Stage 1 has the board tutorial's painting pages, stage 2 the page that has the player try the
// mark mode; the headless player follows both and paints every step.
TEST_F(HeadlessPlayerTest, PlaysTheStageTheMapOffersToItsResultCard) {
    const struct {
        const char* name;
        int clearedBefore;
    } cases[] = {{"a new player", 0}, {"stage 1 cleared", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestEnvironment fresh;
        loom::FileUtils::getInstance()->setSearchPaths({GK_ASSETS_DIR});
        LanguageManager::getInstace()->init("en");
        TimerUtil::getInstance()->initTimer();
        GameConfig::getInstance()->setContentSize(640, 1137);
        GameApplication::registerScenes();
        UserInfo::destroyInstance();
        DatabaseUtil::destroyInstance();
        DatabaseUtil::getInstance()->init();
        if (c.clearedBefore > 0) {
            DatabaseUtil::getInstance()->execute(
                "INSERT INTO tbl_stage (stage, episode, play1count, play2count, play3count, play4count, star, "
                "playtime, sync) VALUES (1, 1, 1, 1, 1, 1, 3, 30, 1)",
                true);
            loom::Settings::getInstance()->setInt("user_stage", c.clearedBefore);
        }
        std::ostringstream seen;
        HeadlessPlayer runner(seen);
        GameManager::getInstance()->changeScene(SCENE_LOGIN);
        runner.look();
        for (int frame = 0; frame < 20000 && !runner.stagePlay().finished(); ++frame) {
            loom::Director::getInstance()->mainLoop(1.0 / 60);
            runner.look();
        }
        const std::string text = seen.str();
        const std::string stage = std::to_string(c.clearedBefore + 1);
        EXPECT_TRUE(runner.stagePlay().finished()) << text.substr(text.size() > 4000 ? text.size() - 4000 : 0);
        // The pot is tapped, or reached through the hole of a map tutorial page.
        EXPECT_LE(count(text, "== The player taps stage " + stage + " on the map."), 1u);
        EXPECT_GE(count(text, "== The player taps stage " + stage + " on the map.") +
                      count(text, "== The player follows the tutorial over the map."),
                  1u);
        EXPECT_EQ(count(text, "== The player taps Play on the card of stage " + stage + "."), 1u);
        for (const char* step : {"A", "B", "C", "D"})
            EXPECT_EQ(count(text, std::string("== The player paints step ") + step + " of stage " + stage), 1u)
                << step;
        EXPECT_EQ(runner.stagePlay().stepsPainted(), 4);
        EXPECT_EQ(count(text, "== The stage is cleared; the player stops here."), 1u);
        // The card reports the clear; the local store answers it.
        for (int frame = 0; frame < 120; ++frame) loom::Director::getInstance()->mainLoop(1.0 / 60);
        EXPECT_EQ(UserInfo::getInstance()->bestStage, c.clearedBefore + 1) << "the clear reached the player's state";
        GameManager::getInstance()->removeAllPopup();
        UserInfo::destroyInstance();
        DatabaseUtil::destroyInstance();
    }
}

}  // namespace
