/*
 * Tests the splash scene: its layout, its spinning loading mark, and the hand-over to the sign-in
 * scene. The splash leaves when the game services event arrives or when its wait runs out,
 * whichever is first, and must build the sign-in scene once. Time is counted in frames of 1/60
 * second, so the tests step to just before or just after the limit. A replacement scene builder
 * counts how often the sign-in scene is made.
 */
#include "LaunchScenesTestSupport.h"
#include "core/BaseLayer.h"
#include "core/LoginScene.h"
#include "core/Splash.h"
#include "foundation/SpriteAnimation.h"

namespace {

class SplashTest : public LaunchScenesTest {
protected:
    // Checked when compiling. The range also keeps kWaitFrames between 300 and 600, so the tests
    // can subtract small margins from it.
    static_assert(Splash::kSignInWaitSeconds >= 5 && Splash::kSignInWaitSeconds <= 10,
                  "long enough for a slow sign-in, short enough not to feel stuck");
    // Frames of 1/60 s that the splash waits for game services.
    static constexpr int kWaitFrames = static_cast<int>(Splash::kSignInWaitSeconds * 60);

    void announceGameCenter() {
        loom::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("update_game_center");
    }
    void countSignInScenes() {
        // This must be registered before the splash hands over, or the scene would be built
        // uncounted. It still returns the real sign-in scene, so the type checks hold.
        SceneFactory::registerBuilder(SCENE_LOGIN, [this](int, int) {
            ++signInScenesBuilt;
            return LoginScene::createScene();
        });
    }

    int signInScenesBuilt = 0;
};

TEST_F(SplashTest, ShowsTheTitleArtWithALoadingMarkLaidOutOnTheScreen) {
    const struct {
        const char* name;
        int width, height;
        loom::Vec2 background, logic, avatar, logo, loading;
    } screens[] = {
        {"portrait 640 x 1137", 640, 1137, {320, 568}, {249, 352}, {468, 301}, {320, 853}, {320, 568}},
        {"portrait 825 x 1100", 825, 1100, {412, 550}, {341, 352}, {560, 301}, {412, 825}, {412, 550}},
        {"landscape 1137 x 640", 1137, 640, {568, 320}, {497, 352}, {716, 301}, {568, 480}, {568, 320}},
    };
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.name);
        // The size is set before the splash is created, because the layout is made from it at that
        // moment.
        GameConfig::getInstance()->setContentSize(screen.width, screen.height);
        loom::RefPtr<Splash> splash = Splash::create();
        ASSERT_TRUE(splash);
        const struct {
            int tag;
            const char* picture;
            loom::Vec2 position;
        } children[] = {
            {Splash::kBackgroundTag, "images/login/bg.png", screen.background},
            {Splash::kLogicTag, "images/login/img_logic.png", screen.logic},
            {Splash::kAvatarTag, "images/common/avatar/happy.png", screen.avatar},
            {Splash::kLogoTag, "images/login/logo.png", screen.logo},
            {Splash::kLoadingTag, "images/login/loading.png", screen.loading},
        };
        // The exact count catches an extra child that the lookups by tag would not notice.
        ASSERT_EQ(splash->getChildrenCount(), 5u);
        for (const auto& child : children) {
            SCOPED_TRACE(child.picture);
            loom::Node* node = splash->getChildByTag(child.tag);
            ASSERT_NE(node, nullptr);
            EXPECT_EQ(pictureOf(node), child.picture);
            EXPECT_EQ(node->getPosition(), child.position);
        }
        EXPECT_FLOAT_EQ(splash->getChildByTag(Splash::kBackgroundTag)->getScale(),
                        GameConfig::getInstance()->contentScale);
        EXPECT_EQ(shownSize(splash->getChildByTag(Splash::kAvatarTag)), loom::Size2(256, 535));
    }
}

TEST_F(SplashTest, TheLoadingMarkSpinsInFramesOf45PointsEvery70Milliseconds) {
    openScene(SCENE_SPLASH);
    auto* loading = mainLayer()->getChildByTag<SpriteAnimation>(Splash::kLoadingTag);
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->getFrameRect().size, loom::Size2(45, 45));
    // With a single picture the mark could be animating and still look frozen.
    EXPECT_GT(loading->getFrameCount(), 1);
    EXPECT_TRUE(loading->isAnimating());
    const int frames = loading->getFrameCount();
    // Three whole passes, then a little more: still going, never stopping.
    runFrames(static_cast<int>(3 * frames * 0.070 * 60) + 5);
    EXPECT_TRUE(loading->isAnimating());
    EXPECT_TRUE(loading->isVisible());
}

TEST_F(SplashTest, WaitsForGameServicesThenTheSignInSceneReplacesItOnce) {
    countSignInScenes();
    openScene(SCENE_SPLASH);
    // This stops half a second before the limit, so the change that follows comes from the event
    // and not from the wait.
    runFrames(kWaitFrames - 30);
    EXPECT_STREQ(mainLayer()->typeName(), "Splash");

    // Two answers within one frame still build one sign-in scene.
    announceGameCenter();
    announceGameCenter();
    runFrames(1);
    EXPECT_EQ(signInScenesBuilt, 1);
    EXPECT_EQ(manager->getCurrentSceneType(), SCENE_LOGIN);
    EXPECT_STREQ(mainLayer()->typeName(), "LoginScene");
    // The 60 frames run past the moment the wait would have ended, about 30 frames away, so a
    // timer still alive would build a second scene here.
    runFrames(60);
    EXPECT_EQ(signInScenesBuilt, 1) << "the wait ended with the splash";
}

TEST_F(SplashTest, GameServicesThatNeverAnswerAreGivenUpAfterAWhile) {
    countSignInScenes();
    openScene(SCENE_SPLASH);
    // Five frames before the limit the splash must still be there. The next ten end five frames
    // after it, which leaves room for a frame or so of rounding.
    runFrames(kWaitFrames - 5);
    EXPECT_STREQ(mainLayer()->typeName(), "Splash") << "the sign-in is given its time";
    runFrames(10);
    EXPECT_EQ(signInScenesBuilt, 1);
    EXPECT_EQ(manager->getCurrentSceneType(), SCENE_LOGIN);
    EXPECT_STREQ(mainLayer()->typeName(), "LoginScene");

    // The answer that comes late changes nothing.
    announceGameCenter();
    // Another whole wait shows that neither the late event nor a restarted timer builds a second
    // scene.
    runFrames(kWaitFrames);
    EXPECT_EQ(signInScenesBuilt, 1);
}

TEST_F(SplashTest, AnAnswerThatComesAfterTheSplashLeftChangesNothing) {
    openScene(SCENE_SPLASH);
    // The reference keeps the splash alive after the scene changes. A listener it had left
    // registered could then still react to the event, which is the case being tested.
    loom::RefPtr<loom::Node> splash(mainLayer());
    openScene(SCENE_EPISODE);
    ASSERT_FALSE(splash->isRunning());
    announceGameCenter();
    runFrames(1);
    EXPECT_EQ(manager->getCurrentSceneType(), SCENE_EPISODE);
    EXPECT_STREQ(mainLayer()->typeName(), "EpisodeMain");
}

TEST_F(SplashTest, KeepsItsLayoutWhenTheScreenTurns) {
    GameApplication app;
    loom::Director::getInstance()->setGLView(loom::GLView::create("test"));
    app.resizeFrame();
    openScene(SCENE_SPLASH);
    app.screenSizeChanged(1280, 720);
    // The expected place is the logo's position on the 640 x 1137 portrait screen, so the turn to
    // landscape has not moved it.
    EXPECT_EQ(mainLayer()->getChildByTag(Splash::kLogoTag)->getPosition(), loom::Vec2(320, 853));
}

}  // namespace
