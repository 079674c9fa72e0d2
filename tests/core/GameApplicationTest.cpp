/*
 * Drives GameApplication through launch, resizing, background and foreground on a test engine, and
 * checks the effects on the singletons it touches. The fixture fixes the wall clock and drops the
 * player objects first, so stored times can be compared exactly and player data is loaded afresh.
 * Frames run when a test calls for them, which is also how scene changes and the game timer move
 * on. Singletons and static fields outlive a test, so TearDown puts back the shared state that the
 * tests change.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/BaseLayer.h"
#include "core/BuildSettings.h"
#include "core/DatabaseUtil.h"
#include "core/GameApplication.h"
#include "core/GameConfig.h"
#include "core/GameManager.h"
#include "core/NetworkHandler.h"
#include "core/NetworkRequest.h"
#include "core/PaymentConfig.h"
#include "core/SceneFactory.h"
#include "core/TimerUtil.h"
#include "core/UserInfo.h"
#include "engine/Engine.h"
#include "engine/services/Settings.h"
#include "engine/services/WallClock.h"
#include "foundation/AppActivityBridge.h"
#include "foundation/BgmType.h"
#include "foundation/EncryptUtil.h"
#include "foundation/LanguageManager.h"
#include "foundation/SoundManager.h"
#include "support/TestEnvironment.h"

namespace {

// A scene's main layer that counts its layouts.
class CountingLayer : public BaseLayer {
public:
    static CountingLayer* create() { return loom::createAutoreleased<CountingLayer>(); }
    // Counts instead of laying out, so a test can tell how often the application reached this
    // layer.
    void onResize() override { ++resizes; }
    int resizes = 0;
};

// The application object on a fresh engine, without the Java activity (its calls answer empty).
class GameApplicationTest : public ::testing::Test {
protected:
    static constexpr int64_t kLaunchTime = 1780000000;

    // The clock is fixed before initTimer so that the timer starts from kLaunchTime. The listeners
    // count the two events by which the application tells the rest of the game about a change.
    void SetUp() override {
        loom::FileUtils::getInstance()->setSearchPaths({GK_ASSETS_DIR});
        dropPlayer();
        loom::WallClock::setFixedTime({kLaunchTime, 0});
        TimerUtil::getInstance()->initTimer();
        loom::Director::getInstance()->getEventDispatcher()->addCustomListener(
            "update_resize", [this](loom::CustomEvent*) { ++resizeEvents; });
        loom::Director::getInstance()->getEventDispatcher()->addCustomListener(
            "update_userinfo", [this](loom::CustomEvent*) { ++userInfoEvents; });
    }
    void TearDown() override {
        // A builder from openCountingScene holds a raw pointer to its layer, so it must not stay
        // registered for the next test.
        for (SceneType type : {SCENE_SPLASH, SCENE_LOGIN, SCENE_EPISODE})
            SceneFactory::registerBuilder(type, nullptr);
        loom::WallClock::useSystemTime();
        loom::Application::setDeviceLanguageCode("en");
        BuildSettings::getInstance()->restoreDefaults();
        dropPlayer();
    }
    // Both objects are destroyed so that the next getInstance() builds them from the current
    // environment's settings and files, not from those of an earlier test.
    static void dropPlayer() {
        UserInfo::destroyInstance();
        DatabaseUtil::destroyInstance();
    }
    // Each frame advances the engine by a fixed 1/60 s, so results do not depend on how fast the
    // test runs.
    static void runFrames(int count) {
        for (int i = 0; i < count; ++i) loom::Director::getInstance()->mainLoop(1.0 / 60);
    }
    static void setFrame(float width, float height) {
        loom::Director* director = loom::Director::getInstance();
        // A view is made when there is none yet; later calls resize the same one. Tests that need
        // the engine to have no window must not call this first.
        if (!director->getGLView()) director->setGLView(loom::GLView::create("test"));
        director->getGLView()->setFrameSize(width, height);
    }
    // A running scene whose main layer counts its layouts.
    CountingLayer* openCountingScene() {
        // The builder hands out this one layer, so the returned pointer is the object inside the
        // running scene. It serves for a single build, and the pointer is good as long as the
        // scene holds the layer. The tag matters: the application finds the layer to lay out by
        // it.
        CountingLayer* layer = CountingLayer::create();
        SceneFactory::registerBuilder(SCENE_EPISODE, [layer](int, int) {
            loom::Scene* scene = loom::Scene::create();
            scene->addChild(layer, 0, SceneFactory::kMainLayerTag);
            return scene;
        });
        GameManager::getInstance()->changeScene(SCENE_EPISODE);
        // A scene change takes effect in the main loop, so one frame runs before the caller relies
        // on the new scene.
        runFrames(1);
        return layer;
    }
    static loom::Settings* settings() { return loom::Settings::getInstance(); }

    // Order matters: the environment is built before the application and destroyed after it.
    TestEnvironment env_;
    GameApplication app_;
    int resizeEvents = 0;
    int userInfoEvents = 0;
};

// The store name must match in full, including case and spaces; near misses such as "amazon2" or "
// amazon" keep the banner room.
TEST_F(GameApplicationTest, OnlyTheStoreNamedExactlyAmazonTurnsTheBannerRoomOff) {
    const struct {
        const char* store;
        bool banner;
    } cases[] = {
        {"amazon", false}, {"Amazon", true},  {"AMAZON", true}, {"amazon2", true}, {"amazo", true},
        {" amazon", true}, {"amazon ", true}, {"", true},       {"google", true},  {"desktop", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.store + "\"");
        EXPECT_EQ(GameApplication::usesBottomBanner(c.store), c.banner);
    }
}

TEST_F(GameApplicationTest, AsksForEightBitColourDepth24AndStencil8WithoutMultisampling) {
    // Starts from values that differ from the wanted ones in each of the seven fields, so a field
    // that is never set fails the test.
    loom::Application::setContextAttributes(loom::ContextAttributes{1, 1, 1, 1, 1, 1, 4});
    app_.initContextAttributes();
    const loom::ContextAttributes& attributes = loom::Application::getContextAttributes();
    const int got[] = {attributes.red,   attributes.green,   attributes.blue,        attributes.alpha,
                       attributes.depth, attributes.stencil, attributes.multisamples};
    const int wanted[] = {8, 8, 8, 8, 24, 8, 0};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(got[i], wanted[i]) << "attribute " << i;
}

// ShowAll scales the design evenly until it fits and leaves bars where the aspects differ. The
// view therefore gets the unrounded 1137.78, while GameConfig gets the whole number 1137.
TEST_F(GameApplicationTest, ResizeFrameSetsTheDesignResolutionShownWholeAndTheContentSize) {
    const struct {
        float frameWidth, frameHeight;
        float designWidth, designHeight;
        int contentWidth, contentHeight;
        bool landscape;
    } cases[] = {
        {720, 1280, 640, 1137.78f, 640, 1137, false},
        {1080, 2340, 640, 1386.67f, 640, 1386, false},
        {1536, 2048, 825, 1100, 825, 1100, false},
        {1280, 720, 1137.78f, 640, 1137, 640, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.frameWidth)) + " x " + std::to_string(int(c.frameHeight)));
        setFrame(c.frameWidth, c.frameHeight);
        app_.resizeFrame();
        loom::GLView* view = loom::Director::getInstance()->getGLView();
        EXPECT_NEAR(view->getDesignResolutionSize().width, c.designWidth, 0.01);
        EXPECT_NEAR(view->getDesignResolutionSize().height, c.designHeight, 0.01);
        EXPECT_EQ(view->getResolutionPolicy(), loom::ResolutionPolicy::ShowAll);
        // The aspect matches, so the design area covers the whole frame.
        EXPECT_NEAR(view->getViewportRect().size.width, c.frameWidth, 0.5);
        EXPECT_NEAR(view->getViewportRect().size.height, c.frameHeight, 0.5);
        GameConfig* config = GameConfig::getInstance();
        EXPECT_EQ(config->contentWidth, c.contentWidth);
        EXPECT_EQ(config->contentHeight, c.contentHeight);
        EXPECT_EQ(config->isLandscape(), c.landscape);
    }
}

TEST_F(GameApplicationTest, ResizeFrameWithoutAWindowOrWithAnEmptyFrameChangesNothing) {
    // Seeds a known content size, so that a change by either call would show. The first call finds
    // no view and must not create one; the second finds a view with an empty frame, which gives no
    // design resolution.
    GameConfig::getInstance()->setContentSize(640, 1137);
    app_.resizeFrame();
    EXPECT_EQ(loom::Director::getInstance()->getGLView(), nullptr);
    setFrame(0, 0);
    app_.resizeFrame();
    EXPECT_EQ(GameConfig::getInstance()->contentWidth, 640);
    EXPECT_EQ(GameConfig::getInstance()->contentHeight, 1137);
}

TEST_F(GameApplicationTest, ASizeChangeLaysTheRunningSceneOutAgainAndAnnouncesIt) {
    setFrame(720, 1280);
    // Sets the starting layout of 640 x 1137, which the refused rows below must keep. It runs
    // before the scene opens and announces nothing, so both counters still stand at 0.
    app_.resizeFrame();
    CountingLayer* layer = openCountingScene();
    // The rows build on each other: resizes is the running total, not the count for one row. Sizes
    // with a zero or negative side leave layout, event count and content size alone, and each
    // accepted size adds exactly one of both.
    const struct {
        const char* name;
        int width, height;
        int resizes;
        int contentWidth, contentHeight;
    } cases[] = {
        {"0 x 0 does nothing", 0, 0, 0, 640, 1137},          {"no width does nothing", 0, 720, 0, 640, 1137},
        {"negative does nothing", -1280, 720, 0, 640, 1137}, {"to landscape", 1280, 720, 1, 1137, 640},
        {"back to portrait", 1080, 2340, 2, 640, 1386},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        app_.screenSizeChanged(c.width, c.height);
        EXPECT_EQ(layer->resizes, c.resizes);
        EXPECT_EQ(resizeEvents, c.resizes);
        EXPECT_EQ(GameConfig::getInstance()->contentWidth, c.contentWidth);
        EXPECT_EQ(GameConfig::getInstance()->contentHeight, c.contentHeight);
    }
    // The accepted size must also reach the view itself, not just GameConfig.
    const loom::Size2 frame = loom::Director::getInstance()->getGLView()->getFrameSize();
    EXPECT_EQ(frame, loom::Size2(1080, 2340));
}

TEST_F(GameApplicationTest, ASizeChangeWithAMainLayerThatIsNoSceneLayerOnlyAnnouncesIt) {
    setFrame(720, 1280);
    loom::Scene* scene = loom::Scene::create();
    // A plain loom::Layer under the main layer tag is no BaseLayer and has no onResize to call.
    // The application must check the type before calling it, and still update the content size and
    // send the event.
    scene->addChild(loom::Layer::create(), 0, SceneFactory::kMainLayerTag);
    loom::Director::getInstance()->runWithScene(scene);
    app_.screenSizeChanged(1280, 720);
    EXPECT_EQ(resizeEvents, 1);
    EXPECT_EQ(GameConfig::getInstance()->contentWidth, 1137);
}

TEST_F(GameApplicationTest, LaunchSetsUpTheWindowEveryManagerAndServiceThenShowsTheSplash) {
    // Everything up to the launch call sets a state that launch has to read or replace. Stored
    // settings must come first, since launch loads the player and the sound switches from them;
    // the stale strings, the cleared list and the null callbacks prove that launch fills them
    // itself.
    BuildSettings::getInstance()->payloadKey = "TESTKEYS";
    loom::Application::setDeviceLanguageCode("de");
    settings()->setInt("user_coin", 250);
    settings()->setBool("bgm_enabled", false);
    // Puts a request in the queue, so that the empty queue after launch shows that launch clears
    // it.
    NetworkHandler::getInstance()->sendRequest(NetworkRequest::create("getUserInfo", nullptr, true));
    GameConfig::m_Version = GameConfig::m_Package = "stale";
    // The opposite of the expected result, so the check at the end cannot pass on a leftover
    // value.
    GameConfig::m_UseBottomBanner = false;
    PaymentConfig::m_PaymentList.clear();
    m_SignInCallback = nullptr;
    m_FacebookCallback = nullptr;
    m_CurrentCallback = nullptr;
    m_InappCallback = nullptr;

    // An assert, because the checks below read objects that a failed launch may not have made.
    ASSERT_TRUE(app_.didFinishLaunching());

    loom::Director* director = loom::Director::getInstance();
    ASSERT_NE(director->getGLView(), nullptr);
    EXPECT_EQ(director->getGLView()->getTitle(), "Glimmerknot");
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60);
    // The window launch makes for itself has a 9:16 frame: 640 * 16 / 9 = 1137.78.
    EXPECT_NEAR(director->getGLView()->getDesignResolutionSize().height, 1137.78, 0.01);
    EXPECT_EQ(GameConfig::getInstance()->contentHeight, 1137);
    EXPECT_EQ(EncryptUtil::m_Key, "TESTKEYS");
    EXPECT_FALSE(NetworkHandler::getInstance()->hasQueue());
    // No language is stored here, so the device's language is taken.
    EXPECT_EQ(LanguageManager::getInstace()->languageCode, "de");
    EXPECT_EQ(PaymentConfig::m_PaymentList.size(), 30u);
    EXPECT_FALSE(SoundManager::getInstance()->bgmEnabled);
    // Without the activity the app facts are empty, but they were asked for.
    EXPECT_EQ(GameConfig::m_Version, "");
    EXPECT_EQ(GameConfig::m_Package, "");
    EXPECT_TRUE(std::filesystem::exists(env_.writableDir + "/" + DatabaseUtil::kFileName));
    // The 250 stored above, which shows that the player was loaded from the settings.
    EXPECT_EQ(UserInfo::getInstance()->coin, 250);
    EXPECT_TRUE(m_SignInCallback && m_FacebookCallback && m_CurrentCallback && m_InappCallback);
    EXPECT_EQ(GameManager::getInstance()->getCurrentSceneType(), SCENE_SPLASH);
    ASSERT_NE(director->getRunningScene(), nullptr);
    // Looks the splash up by the main layer tag and compares the type name, so the class itself is
    // not needed here.
    EXPECT_STREQ(director->getRunningScene()->getChildByTag(SceneFactory::kMainLayerTag)->typeName(),
                 "Splash");
    EXPECT_TRUE(GameConfig::m_UseBottomBanner) << "no store answered, which is not \"amazon\"";

    // 30 frames of 1/60 s are half a second, and the timer counts hundredths: 50. The wall clock
    // stands still in this fixture, so the advance comes from the frames.
    const int timerBefore = TimerUtil::getInstance()->getTimer();
    runFrames(30);
    EXPECT_EQ(TimerUtil::getInstance()->getTimerDiff(timerBefore), 50) << "the game clock runs";
}

TEST_F(GameApplicationTest, LaunchKeepsAWindowTheEngineAlreadyHas) {
    // The host's landscape frame and title differ from what launch would choose, so a replaced or
    // renamed window shows at once. The design resolution is still worked out from this frame,
    // with a content width of 1137.
    loom::GLView* hostView = loom::GLView::create("host window", loom::Size2(1280, 720));
    loom::Director::getInstance()->setGLView(hostView);
    ASSERT_TRUE(app_.didFinishLaunching());
    EXPECT_EQ(loom::Director::getInstance()->getGLView(), hostView);
    EXPECT_EQ(hostView->getTitle(), "host window");
    EXPECT_EQ(GameConfig::getInstance()->contentWidth, 1137);
    EXPECT_TRUE(GameConfig::getInstance()->isLandscape());
}

TEST_F(GameApplicationTest, TheStoredLanguageChoiceWinsOverTheDevicesAtLaunch) {
    // The stored and the device language differ, so the result shows which one was used.
    settings()->setString("language_code", "ja");
    loom::Application::setDeviceLanguageCode("fr");
    ASSERT_TRUE(app_.didFinishLaunching());
    EXPECT_EQ(LanguageManager::getInstace()->languageCode, "ja");
}

TEST_F(GameApplicationTest, TheBackgroundStoresThePlayerCountersAndStopsTheMusic) {
    const struct {
        const char* name;
        // brushTime is the number of seconds since the current refill period began, with -1 for
        // full wands. What gets stored is the moment it began, now - brushTime: 600 gives
        // kLaunchTime - 600, and -1 gives kLaunchTime + 1 by the same subtraction. Time spent in
        // the background thus counts without the application running.
        int brushTime;
        int64_t storedBrushTime;
    } cases[] = {
        {"refilling for 10 minutes", 600, kLaunchTime - 600},
        {"full wands: one second ahead", -1, kLaunchTime + 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UserInfo* user = UserInfo::getInstance();
        user->brush = 2;
        user->brushMax = 6;
        user->brushTime = c.brushTime;
        user->coin = 321;
        user->piece = 4;
        user->bestStage = 37;
        user->puzzleCount = 2;
        SoundManager::getInstance()->playBgm(BGM_GAME);

        app_.didEnterBackground();

        EXPECT_FALSE(SoundManager::getInstance()->bgmPlaying);
        // Read back from the file, as after the process was killed in the background.
        settings()->reload();
        EXPECT_EQ(settings()->getInt("user_brush", 0), 2);
        EXPECT_EQ(settings()->getInt("user_coin", 0), 321);
        EXPECT_EQ(settings()->getInt("user_piece", 0), 4);
        EXPECT_EQ(settings()->getInt("user_stage", 0), 37);
        EXPECT_EQ(settings()->getInt("user_puzzle", 0), 2);
        EXPECT_EQ(settings()->getInt("user_brush_max", 0), 6);
        EXPECT_EQ(settings()->getInt64("user_brush_time", 0), c.storedBrushTime);
    }
}

TEST_F(GameApplicationTest, TheForegroundCatchesUpTheWandsThatCameBackMeanwhile) {
    const struct {
        const char* name;
        // A wand comes back every 1800 s. Time since the period began is brushTimeAtLeaving +
        // secondsAway: 1500 + 2400 = 3900 is two periods and 300 s, so 1 wand becomes 3 with 300 s
        // on the clock. 600 + 10800 = 11400 is six periods, but the count stops at 5 and the time
        // becomes -1. A clock set back gives 300 - 3600 = -3300, which restarts the period at 0
        // and takes no wand away.
        int brush, brushMax, brushTimeAtLeaving;
        int64_t secondsAway;
        int brushAfter, brushTimeAfter;
        // The event follows whole periods passed, not a changed count: a day away announces even
        // with full wands, while a minute (59 s from the stored start) does not.
        bool announced;
    } cases[] = {
        {"3 h away with 2 of 5, period begun 10 min before leaving", 2, 5, 600, 3 * 3600, 5, -1, true},
        {"20 min away with 2 of 5, period begun 5 min before leaving", 2, 5, 300, 20 * 60, 2, 1500, false},
        {"40 min away with 1 of 5, period begun 25 min before leaving", 1, 5, 1500, 40 * 60, 3, 300, true},
        {"a day away with full wands", 5, 5, -1, 86400, 5, -1, true},
        {"a minute away with full wands", 5, 5, -1, 60, 5, -1, false},
        {"the clock set back an hour", 2, 5, 300, -3600, 2, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous row moved the clock, so each row goes back to the launch time and restarts
        // the timer before leaving.
        loom::WallClock::setFixedTime({kLaunchTime, 0});
        TimerUtil::getInstance()->initTimer();
        UserInfo* user = UserInfo::getInstance();
        user->brush = c.brush;
        user->brushMax = c.brushMax;
        user->brushTime = c.brushTimeAtLeaving;
        app_.didEnterBackground();
        // Reset after leaving, so that events from the background step do not count.
        userInfoEvents = 0;

        loom::WallClock::setFixedTime({kLaunchTime + c.secondsAway, 0});
        app_.willEnterForeground();

        // The foreground must read the clock again and store a new period start that fits the new
        // brushTime; a start left as it was would hand out the same wands again next time.
        const int64_t now = kLaunchTime + c.secondsAway;
        EXPECT_EQ(TimerUtil::getInstance()->getCurrentTime(), now);
        EXPECT_EQ(user->brush, c.brushAfter);
        EXPECT_EQ(user->brushTime, c.brushTimeAfter);
        settings()->reload();
        EXPECT_EQ(settings()->getInt64("user_brush_time", 0), now - c.brushTimeAfter);
        EXPECT_EQ(settings()->getInt("user_brush", 0), c.brushAfter);
        // Tests whether the event came, not how often.
        EXPECT_EQ(userInfoEvents > 0, c.announced);
    }
}

TEST_F(GameApplicationTest, AForegroundWithoutAStoredRefillStartFillsTheWands) {
    UserInfo* user = UserInfo::getInstance();
    // Neither value may survive: without a stored start, the 200 s held in memory is not used to
    // work out the refill.
    user->brush = 1;
    user->brushTime = 200;
    ASSERT_FALSE(settings()->hasKey("user_brush_time"));
    app_.willEnterForeground();
    EXPECT_EQ(user->brush, user->brushMax);
    EXPECT_EQ(user->brushTime, -1);
}

TEST_F(GameApplicationTest, WithoutAConnectionTheForegroundOnTheMapAsksTheServerForNothing) {
    openCountingScene();
    // Makes sure the foreground call really happens on the map scene, or the empty queue would
    // prove nothing about it.
    ASSERT_EQ(GameManager::getInstance()->getCurrentSceneType(), SCENE_EPISODE);
    app_.didEnterBackground();
    app_.willEnterForeground();
    EXPECT_FALSE(NetworkHandler::getInstance()->hasQueue());
}

TEST_F(GameApplicationTest, TheForegroundResumesTheMusicThatTheBackgroundStopped) {
    SoundManager* sound = SoundManager::getInstance();
    // The foreground has to bring back the same track without being told which, so bgmType must
    // survive the stop.
    sound->initSound();
    sound->playBgm(BGM_GAME);
    app_.didEnterBackground();
    ASSERT_FALSE(sound->bgmPlaying);
    app_.willEnterForeground();
    EXPECT_TRUE(sound->bgmPlaying);
    EXPECT_EQ(sound->bgmType, BGM_GAME);
}

// The library as it is loaded: no application object yet.
TEST(GameApplicationHook, WritesOneStartUpLineAndCreatesTheOneApplication) {
    // A plain test without the fixture, whose app_ member would already be an application object.
    // The assert after this line depends on that.
    TestEnvironment env;
    ASSERT_EQ(loom::Application::getInstance(), nullptr);
    std::string log;
    loom::setLogCapture(&log);
    createApplication(nullptr);
    // Capture ends before the text is checked and before the second call, so the log holds the
    // first call's line alone and the engine keeps no pointer to the local string.
    loom::setLogCapture(nullptr);
    loom::Application* created = loom::Application::getInstance();
    EXPECT_NE(dynamic_cast<GameApplication*>(created), nullptr);
    EXPECT_EQ(log, "D Glimmerknot: createApplication\n");

    createApplication(nullptr);
    EXPECT_EQ(loom::Application::getInstance(), created) << "no second application";
    // Nothing else here owns the created object, and while it exists getInstance() would return it
    // to later tests.
    delete created;
}

}  // namespace
