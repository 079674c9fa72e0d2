#include <algorithm>
#include <filesystem>
#include <utility>

#include "LaunchScenario.h"
#include "LoopbackGameServer.h"
#include "core/BuildSettings.h"
#include "core/DatabaseUtil.h"
#include "core/GameConfig.h"
#include "core/NetworkHandler.h"
#include "core/Splash.h"
#include "core/NoticePopup.h"
#include "core/PaymentConfig.h"
#include "core/ProductKey.h"
#include "core/TimerUtil.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/Settings.h"
#include "foundation/LanguageManager.h"
#include "foundation/SpriteButton.h"
#include "foundation/TextBox.h"
#include "map/EpisodeMain.h"
#include "map/PanelCounter.h"
#include "map/UserPanel.h"
#include "shop/LoginPopup.h"
#include "shop/ShopButton.h"

namespace {

// The caption is the TextBox tagged 0 in the button's sheet holder. A null button or a missing
// caption gives an empty text, so a test fails on a readable comparison instead of crashing.
std::string captionOf(SpriteButton* button) {
    TextBox* caption = button ? button->getSheetHolder()->getChildByTag<TextBox>(0) : nullptr;
    return caption ? caption->getText() : "";
}

// Goes through dynamic_cast because the sheet need not be a Sprite; one that is not gives an empty
// path, as does a null button.
std::string pictureOf(SpriteButton* button) {
    auto* sprite = button ? dynamic_cast<loom::Sprite*>(button->getSheet()) : nullptr;
    return sprite ? sprite->getTexturePath() : "";
}

TEST_F(LaunchScenario, LaunchesThroughTheSplashToTheSignInSceneAndPlaysOffline) {
    // The connection is cut before startGame, so no step of the launch sees a working network.
    gk::StandInActivity::setNetworkConnected(false);
    ASSERT_TRUE(startGame());
    EXPECT_EQ(sceneType(), SCENE_SPLASH);
    EXPECT_STREQ(mainLayer()->typeName(), "Splash");
    EXPECT_EQ(callsOf("signin"), 1) << "the splash starts the game-services sign-in";
    EXPECT_EQ(GameConfig::m_Version, "1.0.0");
    EXPECT_EQ(GameConfig::m_Package, "com.kavendrel.glimmerknot");
    EXPECT_TRUE(GameConfig::m_UseBottomBanner) << "the desktop store has room for the banner";
    // The design height is not a whole number, so it is compared within 0.01 of the value rounded
    // to two decimals.
    const loom::Size2 design = loom::Director::getInstance()->getGLView()->getDesignResolutionSize();
    EXPECT_NEAR(design.height, 1137.78, 0.01);

    // The game-services answer comes at the next frame and the sign-in scene follows.
    ASSERT_TRUE(runUntil([] { return loginScene() != nullptr; }, 10));
    EXPECT_EQ(sceneType(), SCENE_LOGIN);
    EXPECT_TRUE(loom::Settings::getInstance()->getBool("use_gamecenter", false));
    LoginScene* login = loginScene();
    ASSERT_NE(login->getPlayButton(), nullptr);
    EXPECT_EQ(captionOf(login->getPlayButton()),
              LanguageManager::getInstace()->getText("common_button_play"));
    EXPECT_TRUE(UserInfo::getInstance()->isGuest);

    tap(login->getPlayButton());
    // Read with a default of 0, so the 1 can only come from the tap on Play having been counted.
    EXPECT_DOUBLE_EQ(loom::Settings::getInstance()->getDouble("login_count", 0), 1);
    // Without a connection the game goes on from the local store, as a new player's.
    ASSERT_TRUE(runUntil([] { return sceneType() == SCENE_EPISODE; }, 120));
    // The scene type has just changed; one more frame passes before the state that goes with the
    // new scene is checked, including that no progress overlay is left on it.
    runFrames(1);
    EXPECT_EQ(NetworkHandler::getInstance()->state, NET_READY);
    EXPECT_TRUE(UserInfo::getInstance()->isNewUser);
    EXPECT_EQ(GameManager::getInstance()->getCurrentScene()->getChildByTag(GameManager::kProgressTag),
              nullptr);
}

TEST_F(LaunchScenario, ARefusedGameServicesSignInStillLeadsToTheSignInScene) {
    gk::StandInActivity::scriptGameSignIn(false);
    ASSERT_TRUE(startGame());
    ASSERT_TRUE(runUntil([] { return loginScene() != nullptr; }, 10));
    // The key must exist before its value means anything: the next check passes true as the
    // default, so a missing key would read as true, and together they prove that false was really
    // stored.
    EXPECT_TRUE(loom::Settings::getInstance()->hasKey("use_gamecenter"));
    EXPECT_FALSE(loom::Settings::getInstance()->getBool("use_gamecenter", true));
}

TEST_F(LaunchScenario, GameServicesThatNeverAnswerDoNotKeepThePlayerOnTheSplash) {
    // The answer is held far beyond the test.
    gk::StandInActivity::setDeliveryDelay(1000000);
    ASSERT_TRUE(startGame());
    EXPECT_EQ(callsOf("signin"), 1);
    // Stops ten frames short of the wait, at 60 frames a second. The runUntil below has a limit of
    // 20, so the scene has to change between about ten frames before the end of the wait and ten
    // after it.
    runFrames(static_cast<int>(Splash::kSignInWaitSeconds * 60) - 10);
    EXPECT_EQ(sceneType(), SCENE_SPLASH) << "the sign-in is given its time";
    ASSERT_TRUE(runUntil([] { return loginScene() != nullptr; }, 20));
    EXPECT_EQ(sceneType(), SCENE_LOGIN);
    // The one answer is still waiting to be delivered, which proves that the time limit, not a
    // late answer, moved the game on.
    EXPECT_EQ(gk::StandInActivity::pendingCount(), 1) << "the answer never came";
    ASSERT_NE(loginScene()->getPlayButton(), nullptr);
}

TEST_F(LaunchScenario, ASplashThatFindsGameServicesSignedInGoesOnAtOnce) {
    ASSERT_TRUE(startGame());
    ASSERT_TRUE(runUntil([] { return loginScene() != nullptr; }, 10));
    // A precondition for the second half: without a finished sign-in the splash would ask again
    // and wait.
    ASSERT_TRUE(gpsIsSignedIn());
    // Back at the splash with the sign-in made and no further answer coming.
    gk::StandInActivity::setDeliveryDelay(1000000);
    GameManager::getInstance()->changeScene(SCENE_SPLASH);
    // A frame passes before the wait starts, so that the wait does not look at the sign-in scene
    // that was showing when the change was asked for.
    runFrames(1);
    ASSERT_TRUE(runUntil([] { return loginScene() != nullptr; }, 3));
    // The count covers both visits to the splash, so 1 means that the second visit made no call.
    EXPECT_EQ(callsOf("signin"), 1) << "nothing to sign in again";
}

TEST_F(LaunchScenario, TheBannerRoomFollowsTheStoreTheActivityReports) {
    // Only the exact lower-case name takes the banner away. A different case and a longer name
    // with the same beginning are listed to catch a comparison that is too loose. The false case
    // comes first, so a launch that kept the old value would fail on the second.
    const struct {
        const char* store;
        bool banner;
    } cases[] = {{"amazon", false}, {"Amazon", true}, {"amazonia", true}, {"google", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.store);
        // The store has to be set before startGame, since the launch is what turns it into the
        // banner setting.
        gk::StandInActivity::setFact("store", c.store);
        ASSERT_TRUE(startGame());
        EXPECT_EQ(GameConfig::m_UseBottomBanner, c.banner);
    }
}

TEST_F(LaunchScenario, SigningInWithTheSocialNetworkAndOutAgainOnTheSignInScene) {
    ASSERT_TRUE(startGame());
    ASSERT_TRUE(runUntil([] { return loginScene() != nullptr; }, 10));
    LoginScene* login = loginScene();
    EXPECT_EQ(captionOf(login->getLoginButton()), "Log in");

    // Signed out, the button opens the sign-in choice; its social button signs in.
    tap(login->getLoginButton());
    // The choice is found by the tag of the first open popup. If no popup opened, at() throws and
    // the test fails there, instead of reading past the end of an empty list.
    auto* popup = GameManager::getInstance()->getCurrentScene()->getChildByTag<LoginPopup>(
        GameManager::getInstance()->getPopupTags().at(0));
    ASSERT_NE(popup, nullptr);
    tap(popup->getContent()->getChildByTag(LoginPopup::kSocialButtonTag));
    EXPECT_EQ(callsOf("facebookLogin"), 1);
    runFrames(1);
    EXPECT_EQ(captionOf(login->getLoginButton()), "Log out");
    EXPECT_EQ(pictureOf(login->getLoginButton()), "images/common/btn/blue_big3.png");
    EXPECT_FALSE(UserInfo::getInstance()->isGuest);
    EXPECT_TRUE(popup->isClosing()) << "a sign-in that succeeded closes the choice";
    // The closing choice gets 30 frames to leave. A later check wants the popup list empty, and a
    // choice still on its way out would spoil it.
    runFrames(30);

    // Signed in, the button signs out; the activity reports nothing back, and the button turns.
    tap(login->getLoginButton());
    EXPECT_EQ(callsOf("facebookLogout"), 1);
    EXPECT_TRUE(GameManager::getInstance()->getPopupTags().empty()) << "no choice while signed in";
    runFrames(2);
    // Nothing is waiting to be delivered, so the button cannot have turned because of an answer
    // from the activity.
    EXPECT_EQ(gk::StandInActivity::pendingCount(), 0);
    EXPECT_EQ(captionOf(login->getLoginButton()), "Log in");
    EXPECT_EQ(pictureOf(login->getLoginButton()), "images/common/btn/blue_big2.png");
    EXPECT_TRUE(UserInfo::getInstance()->isGuest);
    EXPECT_TRUE(login->getLoginButton()->isEnabled());
}

// A save cut short (a crash, a full disk) meets a start without a connection: the save is kept
// aside, a fresh one is made, the map opens on the counters cached in the settings, and going to
// the background stores those counters, not a new player's.
TEST_F(LaunchScenario, ADamagedSaveIsRebuiltAndTheGameGoesOnOffline) {
    DatabaseUtil* store = DatabaseUtil::getInstance();
    store->init();
    for (int stage = 1; stage <= 30; ++stage)
        ASSERT_TRUE(store->execute("INSERT INTO tbl_stage (stage, episode, star, sync) VALUES (?, 1, 3, 1)",
                                   {stage}, true));
    // The path is read while the store still exists. Both singletons are then destroyed before the
    // file is cut, so the launch opens the damaged file afresh and no player state from before
    // survives in memory.
    const std::string path = store->getPath();
    DatabaseUtil::destroyInstance();
    UserInfo::destroyInstance();
    std::filesystem::resize_file(path, 5000);
    loom::Settings* settings = loom::Settings::getInstance();
    // The five values differ from one another, so a counter restored from the wrong key shows up.
    // They are also compared again at the end of the test.
    const std::pair<const char*, int> cached[] = {
        {"user_coin", 500}, {"user_piece", 52}, {"user_stage", 30}, {"user_brush", 3}, {"user_brush_max", 6}};
    for (const auto& [key, value] : cached) settings->setInt(key, value);
    // The wand time is set to now, so that no wand counts as regrown since and the stored 3 can
    // still be expected at the end.
    settings->setInt64("user_brush_time", loom::WallClock::nowSeconds());
    settings->flush();

    gk::StandInActivity::setNetworkConnected(false);
    ASSERT_TRUE(startGame());
    ASSERT_TRUE(runUntil([] { return loginScene() != nullptr; }, 10));
    tap(loginScene()->getPlayButton());
    ASSERT_TRUE(runUntil([] { return sceneType() == SCENE_EPISODE; }, 120));
    runFrames(30);
    EXPECT_TRUE(GameManager::getInstance()->getPopupTags().empty()) << "no notice asks for a connection";
    EXPECT_TRUE(DatabaseUtil::getInstance()->canUse());
    bool keptAside = false;
    // The name of the file kept aside has a varying end, so only its beginning is compared: rfind
    // with position 0 returns 0 exactly when the name starts with that text.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
        keptAside = keptAside || entry.path().filename().string().rfind("gknotsave.db3.damaged-", 0) == 0;
    EXPECT_TRUE(keptAside);
    EXPECT_EQ(UserInfo::getInstance()->piece, 52);
    EXPECT_EQ(UserInfo::getInstance()->bestStage, 30);

    application->didEnterBackground();
    // The default of -1 is none of the cached values, so a counter that was not stored fails here
    // too.
    for (const auto& [key, value] : cached) EXPECT_EQ(settings->getInt(key, -1), value) << key;
}

TEST_F(LaunchScenario, AFailedSocialSignInLeavesTheChoiceOpen) {
    // The failure is scripted before the launch, so it is in place when the tap asks for the
    // sign-in.
    gk::StandInActivity::scriptSocialSignIn(0, "", "", "");
    ASSERT_TRUE(startGame());
    ASSERT_TRUE(runUntil([] { return loginScene() != nullptr; }, 10));
    tap(loginScene()->getLoginButton());
    auto* popup = GameManager::getInstance()->getCurrentScene()->getChildByTag<LoginPopup>(
        GameManager::getInstance()->getPopupTags().at(0));
    ASSERT_NE(popup, nullptr);
    tap(popup->getContent()->getChildByTag(LoginPopup::kSocialButtonTag));
    runFrames(2);
    EXPECT_FALSE(popup->isClosing());
    EXPECT_EQ(captionOf(loginScene()->getLoginButton()), "Log in");
}

TEST_F(LaunchScenario, TheWandsThatCameBackInTheBackgroundAreThereOnReturn) {
    // The clock is fixed at a chosen second, so the time spent in the background is exactly what
    // the test says it is, however long the test runs.
    const int64_t start = 1780000000;
    loom::WallClock::setFixedTime({start, 0});
    ASSERT_TRUE(startGame());
    runFrames(2);
    UserInfo* user = UserInfo::getInstance();
    user->setUserBrush(2);
    user->brushTime = 600;
    application->didEnterBackground();

    // Three hours are 10800 s. The count rises from 2 and stops at 5, and brushTime becomes -1 now
    // that no wand is missing. The stored time fits the current time less brushTime: less -1 is
    // plus 1.
    loom::WallClock::setFixedTime({start + 3 * 3600, 0});
    application->willEnterForeground();
    EXPECT_EQ(user->brush, 5);
    EXPECT_EQ(user->brushTime, -1);
    EXPECT_EQ(loom::Settings::getInstance()->getInt64("user_brush_time", 0),
              TimerUtil::getInstance()->getCurrentTime() + 1);

    // A restart reads them from the stored counters.
    forgetGame();
    loom::Director::reset();
    loom::Settings::getInstance()->reload();
    ASSERT_TRUE(startGame());
    EXPECT_EQ(UserInfo::getInstance()->brush, 5);
}

// Against the game server: the loopback one of the network tests, with the game's key.
class OnlineLaunchScenario : public LaunchScenario {
protected:
    // The base set-up runs first; the endpoint is written after it and before any startGame. The
    // replies describe a returning player with index 77, and the tests look for those values: 640
    // gold and the session key.
    void SetUp() override {
        LaunchScenario::SetUp();
        BuildSettings::getInstance()->serverEndpoint = server.endpoint();
        // The queue takes its endpoint when the engine starts.
        loom::Director::reset();
        server.setDefault("mobile/connect",
                          ServerReply::json(R"({"packet_status":0,"useridx":"77",)"
                                            R"("userkey":"key-77","userid":"sns-77",)"
                                            R"("sessionkey":"session-1","isnewuser":"0"})"));
        server.setDefault(
            "getUserInfoAll",
            ServerReply::json(R"({"packet_status":0,"useridx":"77","name":"Ada","coin":640,)"
                              R"("piece":12,"stage":9,"brushmax":5,"episodes":[{"episode":1}]})"));
    }
    // BuildSettings is shared by the whole process. Without the restore, later tests would go on
    // sending to a loopback server that ends with this fixture.
    void TearDown() override {
        LaunchScenario::TearDown();
        BuildSettings::getInstance()->restoreDefaults();
    }
    // Compares whole command names, so hearing getUserInfoAll does not count as hearing
    // getUserInfo. The test of the return from the background depends on that.
    bool serverHeard(const std::string& cmd) const {
        const std::vector<std::string> commands = server.commands();
        return std::find(commands.begin(), commands.end(), cmd) != commands.end();
    }

    // A member, so it is built before SetUp asks for its endpoint, outlives TearDown, and starts
    // each test with an empty list of commands.
    LoopbackGameServer server;
};

TEST_F(OnlineLaunchScenario, PlaySignsInToTheServerLoadsThePlayerAndOpensTheMap) {
    ASSERT_TRUE(startGame());
    ASSERT_TRUE(runUntil([] { return loginScene() != nullptr; }, 10));
    tap(loginScene()->getPlayButton());
    // The scene type alone is not enough here: the wait also needs a main layer that is no longer
    // the sign-in scene, so the checks run once the map has taken over.
    ASSERT_TRUE(runUntil([] {
        return sceneType() == SCENE_EPISODE && mainLayer() && !dynamic_cast<LoginScene*>(mainLayer());
    }));
    EXPECT_TRUE(serverHeard("mobile/connect"));
    EXPECT_TRUE(serverHeard("getUserInfoAll"));
    UserInfo* user = UserInfo::getInstance();
    EXPECT_EQ(user->userIdx, "77");
    EXPECT_EQ(user->coin, 640);
    EXPECT_EQ(NetworkHandler::getInstance()->sessionKey, "session-1");

    // Back from the background on the map, the player state is loaded again with the daily extras.
    application->didEnterBackground();
    application->willEnterForeground();
    ASSERT_TRUE(runUntil([this] { return serverHeard("getUserInfo"); }));
    // The list is kept in a local variable because the next line holds a reference into it; the
    // reference must not outlive the list.
    const std::vector<ReceivedRequest> received = server.received();
    const ReceivedRequest& reload = received.back();
    EXPECT_EQ(reload.cmd, "getUserInfo");
    EXPECT_EQ(reload.param("checkdaily"), "1");
    EXPECT_EQ(reload.param("checkoffer"), "1");
}

TEST_F(OnlineLaunchScenario, WhileTheSignInIsOnItsWayTheLoadingOverlayTakesTheTaps) {
    // The reply is held back until release() is called, which keeps the sign-in on its way for as
    // long as the test needs to tap around.
    server.script("mobile/connect",
                  {ServerReply::heldBack(R"({"packet_status":0,"useridx":"77","userkey":"k",)"
                                         R"("userid":"u","sessionkey":"s"})")});
    ASSERT_TRUE(startGame());
    ASSERT_TRUE(runUntil([] { return loginScene() != nullptr; }, 10));
    LoginScene* login = loginScene();
    tap(login->getPlayButton());
    // The taps wait until the server holds the request; made earlier, they might come before there
    // is a sign-in to protect.
    ASSERT_TRUE(runUntil([this] { return server.heldCount() == 1; }));
    tap(login->getPlayButton());
    tap(login->getLoginButton());
    EXPECT_DOUBLE_EQ(loom::Settings::getInstance()->getDouble("login_count", 0), 1);
    EXPECT_TRUE(GameManager::getInstance()->getPopupTags().empty()) << "no sign-in choice behind the overlay";
    server.release();
    ASSERT_TRUE(runUntil([] { return sceneType() == SCENE_EPISODE; }));
    const std::vector<std::string> commands = server.commands();
    EXPECT_EQ(std::count(commands.begin(), commands.end(), std::string("mobile/connect")), 1);
}

TEST_F(OnlineLaunchScenario, BackFromTheBackgroundOnTheSignInSceneLoadsNothing) {
    ASSERT_TRUE(startGame());
    ASSERT_TRUE(runUntil([] { return loginScene() != nullptr; }, 10));
    application->didEnterBackground();
    application->willEnterForeground();
    // Gives a request 90 frames to appear, since an empty command list straight after the return
    // would prove little.
    runFrames(90);
    EXPECT_TRUE(server.commands().empty());
    EXPECT_FALSE(NetworkHandler::getInstance()->hasQueue());
}

// The button of the shop whose card sells `productKey` for money, searched under `root`.
SpriteButton* moneyButtonFor(loom::Node* root, const std::string& productKey) {
    for (loom::Node* child : root->getChildren()) {
        auto* button = dynamic_cast<SpriteButton*>(child);
        if (button && ShopButton::productKeyOf(button->getUserObject()) == productKey &&
            button->getName() == "price_button")
            return button;
        if (SpriteButton* found = moneyButtonFor(child, productKey)) return found;
    }
    return nullptr;
}

// Looks at the direct children of the current scene only and returns the first with exactly this
// type name, or null.
loom::Node* openPopup(const char* typeName) {
    for (loom::Node* child : GameManager::getInstance()->getCurrentScene()->getChildren())
        if (std::string(child->typeName()) == typeName) return child;
    return nullptr;
}

// Gives 0 when there is no notice or when the first one found is already closing, so a wait for a
// certain kind is not met by a notice on its way out.
int noticeKind() {
    auto* notice = dynamic_cast<NoticePopup*>(openPopup("NoticePopup"));
    return notice && !notice->isClosing() ? notice->getPopupType() : 0;
}

TEST_F(OnlineLaunchScenario, GoldBoughtOfflineIsConfirmedOnceAfterTheNextSignIn) {
    // The gold after the purchase is the 640 the player loads with plus the pack's 100, which
    // makes 740.
    server.setDefault("payment/postBuyProduct",
                      ServerReply::json(R"({"packet_status":0,"category":"4","coin":740})"));
    // A player who has played before, so the map opens without the first tutorial.
    loom::Settings::getInstance()->setInt("user_stage", 9);
    loom::Settings::getInstance()->flush();
    gk::StandInActivity::setNetworkConnected(false);
    ASSERT_TRUE(startGame());
    ASSERT_TRUE(runUntil([] { return loginScene() != nullptr; }, 10));
    tap(loginScene()->getPlayButton());
    ASSERT_TRUE(runUntil([] { return dynamic_cast<EpisodeMain*>(mainLayer()) != nullptr; }, 200));
    runFrames(300);

    // The gold counter opens the shop; its first pack is bought with money from the store.
    auto* panel = dynamic_cast<UserPanel*>(dynamic_cast<EpisodeMain*>(mainLayer())->userPanel.get());
    ASSERT_NE(panel, nullptr);
    tap(panel->goldButton.get());
    ASSERT_TRUE(runUntil([] { return openPopup("GoldBuyPopup") != nullptr; }, 60));
    runFrames(30);
    SpriteButton* buy = moneyButtonFor(openPopup("GoldBuyPopup"), ProductKey::GOLD_100);
    ASSERT_NE(buy, nullptr);
    tap(buy);
    ASSERT_TRUE(runUntil([] { return noticeKind() == POPUP_PAYMENT_PENDING; }, 120))
        << "the player hears the purchase is kept, not that it failed";
    ASSERT_EQ(IapUtil::getInstance()->pendingReceipts().entries().size(), 1u);
    // Copied as a string, because the receipt leaves the pending list once it is confirmed, and
    // the id is compared after that.
    const std::string orderId = IapUtil::getInstance()->pendingReceipts().entries()[0].receipt.orderId;
    EXPECT_FALSE(orderId.empty());
    EXPECT_FALSE(serverHeard("payment/postBuyProduct"));

    // The app is closed; opened again with a connection, Play signs in and the purchase goes out.
    for (int launch = 0; launch < 2; ++launch) {
        SCOPED_TRACE(launch);
        forgetGame();
        loom::Director::reset();
        loom::Settings::getInstance()->reload();
        gk::StandInActivity::setNetworkConnected(true);
        ASSERT_TRUE(startGame());
        ASSERT_TRUE(runUntil([] { return loginScene() != nullptr; }, 10));
        tap(loginScene()->getPlayButton());
        ASSERT_TRUE(runUntil([] { return dynamic_cast<EpisodeMain*>(mainLayer()) != nullptr; }));
        if (launch == 0) {
            ASSERT_TRUE(runUntil([] { return noticeKind() == POPUP_PAYMENT_SUCCESS; }));
            EXPECT_EQ(UserInfo::getInstance()->coin, 740);
        }
        runFrames(120);
        EXPECT_TRUE(IapUtil::getInstance()->pendingReceipts().entries().empty());
    }
    std::vector<ReceivedRequest> buys;
    for (const ReceivedRequest& request : server.received())
        if (request.cmd == "payment/postBuyProduct") buys.push_back(request);
    ASSERT_EQ(buys.size(), 1u) << "confirmed once";
    EXPECT_EQ(buys[0].param("payment_id"), orderId);
    EXPECT_EQ(buys[0].param("product_code"), PaymentConfig::getPaymentInfo(ProductKey::GOLD_100).productId);
}

}  // namespace
