/*
 * Runs the game's life cycle on top of the engine. Launch registers the scene builders, sets up
 * the window, brings up the managers and services in a fixed order and then shows the splash
 * scene. Going to the background writes the player's counters and the start of the wand refill
 * period to the settings; coming back reads that moment again and credits the time away. Size
 * changes pass through resizeFrame, which the launch uses too, before the running layer is told.
 */
#include "core/GameApplication.h"

#include "app/GameScreens.h"
#include "common/WandCatchUp.h"
#include "core/AdsUtil.h"
#include "core/BaseLayer.h"
#include "core/BuildSettings.h"
#include "core/DatabaseUtil.h"
#include "core/DesignResolution.h"
#include "core/FacebookUtil.h"
#include "core/GameCenterUtil.h"
#include "core/GameConfig.h"
#include "core/GameManager.h"
#include "core/GameRanges.h"
#include "core/IapUtil.h"
#include "core/LoginScene.h"
#include "core/LoginUtil.h"
#include "core/NetworkHandler.h"
#include "core/PaymentConfig.h"
#include "core/SceneFactory.h"
#include "core/Splash.h"
#include "core/TimerUtil.h"
#include "core/UserInfo.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/events/EventDispatcher.h"
#include "engine/services/Settings.h"
#include "foundation/AppActivityBridge.h"
#include "foundation/EncryptUtil.h"
#include "foundation/LanguageManager.h"
#include "foundation/SoundManager.h"
#include "foundation/StoredNumber.h"

namespace {
const char* const kBrushTimeKey = "user_brush_time";
}  // namespace

extern "C" JNIEXPORT void createApplication(JNIEnv*) {
    loom::logWrite(loom::LogLevel::Debug, GameApplication::kTitle, "createApplication");
    // Lives until the process ends: the engine and the Java side call it to the last.
    if (!loom::Application::getInstance()) new GameApplication();
}

void GameApplication::registerScenes() {
    GameScreens::install();
    SceneFactory::registerBuilder(SCENE_SPLASH, [](int, int) { return Splash::createScene(); });
    SceneFactory::registerBuilder(SCENE_LOGIN, [](int, int) { return LoginScene::createScene(); });
}

void GameApplication::initContextAttributes() {
    loom::ContextAttributes attributes;
    attributes.red = attributes.green = attributes.blue = attributes.alpha = 8;
    attributes.depth = 24;
    attributes.stencil = 8;
    attributes.multisamples = 0;
    loom::Application::setContextAttributes(attributes);
}

bool GameApplication::didFinishLaunching() {
    // The builders have to be in place before changeScene asks for the splash scene at the end of
    // the launch.
    registerScenes();
    setUpWindow();
    EncryptUtil::setKey(BuildSettings::getInstance()->payloadKey);
    NetworkHandler::getInstance()->initNetwork();
    LanguageManager::getInstace()->init(loom::Application::getDeviceLanguageCode());
    PaymentConfig::initPayment();
    TimerUtil::getInstance()->initTimer();
    SoundManager::getInstance()->initSound();
    GameConfig::m_Version = getAppVersion();
    GameConfig::m_Package = getPackageIdentifier();
    // Fills the player state from the cached counters, so it comes before the services start and
    // the first scene is built.
    DatabaseUtil::getInstance()->init();
    startServices();
    GameManager::getInstance()->changeScene(SCENE_SPLASH);
    GameConfig::m_UseBottomBanner = usesBottomBanner(getStore());
    return true;
}

void GameApplication::setUpWindow() {
    loom::Director* director = loom::Director::getInstance();
    // A view that the director already holds is kept; a second one is not created.
    if (!director->getGLView()) director->setGLView(loom::GLView::create(kTitle));
    director->setAnimationInterval(kFrameInterval);
    // Needs the view set above, since it reads the frame size from it.
    resizeFrame();
}

void GameApplication::startServices() {
    LoginUtil::getInstance()->init();
    AdsUtil::getInstance()->init();
    IapUtil::getInstance()->init();
    GameCenterUtil::getInstance()->init();
    FacebookUtil::getInstance()->init();
}

bool GameApplication::usesBottomBanner(const std::string& store) {
    return store != kStoreWithoutBanner;
}

void GameApplication::resizeFrame() {
    loom::GLView* view = loom::Director::getInstance()->getGLView();
    // Without a view, or for a frame that forFrame refuses, the method returns early and the
    // earlier resolution stays in force.
    DesignResolution design;
    if (!view ||
        !DesignResolution::forFrame(view->getFrameSize().width, view->getFrameSize().height, &design))
        return;
    // The screens get whole points and the view the exact size: for a 720 x 1280 frame that is 640
    // x 1137 against 640 x 1137.78. The view needs the fraction to match the frame's aspect, as
    // ShowAll would otherwise leave thin bars.
    GameConfig::getInstance()->setContentSize(design.contentWidth, design.contentHeight);
    view->setDesignResolutionSize(design.designWidth, design.designHeight, loom::ResolutionPolicy::ShowAll);
}

void GameApplication::screenSizeChanged(int width, int height) {
    if (width <= 0 || height <= 0) return;
    loom::Director* director = loom::Director::getInstance();
    loom::GLView* view = director->getGLView();
    if (!view) return;
    // The order matters: resizeFrame reads this frame size back from the view, and onResize below
    // lays out with the content size that resizeFrame sets.
    view->setFrameSize(static_cast<float>(width), static_cast<float>(height));
    resizeFrame();
    loom::Scene* scene = GameManager::getInstance()->getCurrentScene();
    if (scene) {
        // A scene without a child under this tag, or with one that is no BaseLayer, gives null and
        // is passed over; the event below still goes out.
        if (auto* layer = dynamic_cast<BaseLayer*>(scene->getChildByTag(SceneFactory::kMainLayerTag)))
            layer->onResize();
    }
    director->getEventDispatcher()->dispatchCustomEvent("update_resize");
}

// ---------------------------------------------------------------------- background, foreground

void GameApplication::didEnterBackground() {
    // Saved here because the system may end a background process without any further call.
    storePlayerCounters();
    SoundManager::getInstance()->stopBgm();
}

void GameApplication::willEnterForeground() {
    SoundManager::getInstance()->resumeBgm();
    // Comes before catchUpWands, which takes the current time from the same timer and would
    // otherwise measure the time away against an old reading.
    TimerUtil::getInstance()->updateTimer();
    catchUpWands();
    GameManager* manager = GameManager::getInstance();
    if (checkInternetConnected() && manager->getCurrentSceneType() == SCENE_EPISODE)
        manager->onLoadUserInfo(2);
}

void GameApplication::storePlayerCounters() {
    const UserInfo* user = UserInfo::getInstance();
    loom::Settings* settings = loom::Settings::getInstance();
    settings->setInt("user_brush", user->brush);
    settings->setInt("user_coin", user->coin);
    settings->setInt("user_piece", user->piece);
    settings->setInt("user_stage", user->bestStage);
    settings->setInt("user_puzzle", user->puzzleCount);
    settings->setInt("user_brush_max", user->brushMax);
    // Goes last, since its flush also writes out the counters set above.
    storeBrushTime();
}

void GameApplication::catchUpWands() {
    UserInfo* user = UserInfo::getInstance();
    const int64_t now = TimerUtil::getInstance()->getCurrentTime();
    // Reads 0 when no moment has been stored yet; the value is held to the range of a moment
    // before any time is worked out from it.
    const int64_t since = StoredNumber::read64(kBrushTimeKey, 0, GameRanges::kMoment);
    const WandCatchUp caughtUp =
        WandCatchUp::after(WandCatchUp::secondsAway(since, now), user->brush, user->brushMax);
    if (caughtUp.refilled) user->setUserBrush(caughtUp.brush);
    // Taken over even when no wand was refilled, because the running period has moved on; storing
    // it at once keeps the same time away from being credited again on the next return.
    user->brushTime = caughtUp.brushTime;
    storeBrushTime();
}

// The start of the running refill period; with full wands (brushTime -1) one second ahead.
void GameApplication::storeBrushTime() {
    const int64_t now = TimerUtil::getInstance()->getCurrentTime();
    loom::Settings* settings = loom::Settings::getInstance();
    // Storing a moment instead of a duration lets the period run on while the app is away: at time
    // 1000 with 120 seconds elapsed, 880 is stored, and a return at 1500 finds 620 seconds since
    // then, the first 120 included.
    settings->setInt64(kBrushTimeKey, now - UserInfo::getInstance()->brushTime);
    settings->flush();
}
