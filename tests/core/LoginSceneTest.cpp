/*
 * Drives the sign-in scene through a running game manager and checks its pictures, button
 * captions, stored launch count and the popups it opens. The tests follow one path: openLogin
 * switches to the scene and hands back its layer, then touches or keys go in through the
 * director's input as on a device. The outcome is read from the layer's children by tag, from the
 * settings or from the manager's popup tags. Taps need waitPastTheClickGuard between opening the
 * scene and touching it.
 */
#include "LaunchScenesTestSupport.h"
#include "core/LoginScene.h"
#include "core/NoticePopup.h"
#include "engine/services/Settings.h"
#include "shop/LoginPopup.h"

namespace {

class LoginSceneTest : public LaunchScenesTest {
protected:
    // Gives null when the main layer is not a LoginScene, so the callers that use the result
    // assert on it first.
    LoginScene* openLogin() {
        openScene(SCENE_LOGIN);
        return dynamic_cast<LoginScene*>(mainLayer());
    }
    // Down and up on the button's centre, as a finger does.
    static void tap(loom::Node* button) {
        // A node's position is given in its parent's coordinates, so the parent has to do the
        // conversion to the screen.
        const loom::Vec2 point = button->getParent()->convertToWorldSpace(button->getPosition());
        loom::Director::getInstance()->getTouchInput()->tap(point);
    }
    // The game ignores clicks in the first fifth of a second.
    static void waitPastTheClickGuard() { runFrames(15); }
};

TEST_F(LoginSceneTest, TheButtonsComeOnlyOnceTheSceneIsOnScreen) {
    // This layer is created but not put on screen, so it has its four pictures and no buttons yet.
    loom::RefPtr<LoginScene> layer = LoginScene::create();
    ASSERT_TRUE(layer);
    for (int tag :
         {LoginScene::kBackgroundTag, LoginScene::kLogicTag, LoginScene::kAvatarTag, LoginScene::kLogoTag})
        EXPECT_NE(layer->getChildByTag(tag), nullptr) << tag;
    EXPECT_EQ(layer->getChildByTag(LoginScene::kLoginButtonTag), nullptr);
    EXPECT_EQ(layer->getChildByTag(LoginScene::kPlayButtonTag), nullptr);

    LoginScene* shown = openLogin();
    ASSERT_NE(shown, nullptr);
    // Four pictures and two buttons; a button added twice would raise the count.
    EXPECT_EQ(shown->getChildrenCount(), 6u);
    EXPECT_EQ(shown->getChildByTag(LoginScene::kLoginButtonTag), shown->getLoginButton());
    EXPECT_EQ(shown->getChildByTag(LoginScene::kPlayButtonTag), shown->getPlayButton());
}

TEST_F(LoginSceneTest, PicturesAndButtonsAreLaidOutForPortraitAndLandscape) {
    GameApplication app;
    loom::Director::getInstance()->setGLView(loom::GLView::create("test", loom::Size2(720, 1280)));
    app.resizeFrame();
    LoginScene* layer = openLogin();
    ASSERT_NE(layer, nullptr);
    // The names give the design size, the two numbers the frame in pixels: 720 x 1280 scaled by
    // 640/720 is 640 x 1137, the fraction cut. The background sits at half of that, cut again, so
    // 1137 / 2 gives 568. Sideways the other items keep their distance from that centre on each
    // screen: the login button is at 320 - 137 = 183, 568 - 137 = 431 and 412 - 137 = 275.
    const struct {
        const char* name;
        int frameWidth, frameHeight;
        loom::Vec2 background, logo, logic, avatar, loginButton, playButton;
    } screens[] = {
        {"portrait 640 x 1137",
         720,
         1280,
         {320, 568},
         {320, 853},
         {249, 352},
         {468, 301},
         {183, 103},
         {457, 103}},
        {"landscape 1137 x 640",
         1280,
         720,
         {568, 320},
         {568, 518},
         {497, 236},
         {716, 141},
         {431, 79},
         {705, 79}},
        {"portrait tablet 825 x 1100",
         1536,
         2048,
         {412, 550},
         {412, 825},
         {341, 352},
         {560, 301},
         {275, 103},
         {549, 103}},
    };
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.name);
        // One layer lives through all three sizes, so the children already there must move; laying
        // them out at creation alone would fail from the second size on.
        app.screenSizeChanged(screen.frameWidth, screen.frameHeight);
        const struct {
            int tag;
            const char* picture;
            loom::Vec2 position;
        } children[] = {
            {LoginScene::kBackgroundTag, "images/login/bg.png", screen.background},
            {LoginScene::kLogoTag, "images/login/logo.png", screen.logo},
            {LoginScene::kLogicTag, "images/login/img_logic.png", screen.logic},
            {LoginScene::kAvatarTag, "images/common/avatar/happy.png", screen.avatar},
            {LoginScene::kLoginButtonTag, "images/common/btn/blue_big2.png", screen.loginButton},
            {LoginScene::kPlayButtonTag, "images/common/btn/red_big2.png", screen.playButton},
        };
        for (const auto& child : children) {
            SCOPED_TRACE(child.picture);
            loom::Node* node = layer->getChildByTag(child.tag);
            ASSERT_NE(node, nullptr);
            EXPECT_EQ(pictureOf(node), child.picture);
            EXPECT_EQ(node->getPosition(), child.position);
        }
        // The background's scale follows the screen through contentScale, while the avatar is
        // shown at the same size on all three.
        EXPECT_FLOAT_EQ(layer->getChildByTag(LoginScene::kBackgroundTag)->getScale(),
                        GameConfig::getInstance()->contentScale);
        EXPECT_EQ(shownSize(layer->getChildByTag(LoginScene::kAvatarTag)), loom::Size2(256, 535));
    }
}

TEST_F(LoginSceneTest, SignedOutTheButtonsReadLogInAndPlayAndStayClickable) {
    // Starts from the opposite value, so the check below passes only if opening the scene makes
    // the player a guest.
    UserInfo::getInstance()->isGuest = false;
    LoginScene* layer = openLogin();
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(UserInfo::getInstance()->isGuest);
    for (SpriteButton* button : {layer->getLoginButton(), layer->getPlayButton()}) {
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isEnabled());
        EXPECT_TRUE(button->isRepeatable());
    }
    EXPECT_EQ(captionOf(layer->getLoginButton()), "Log in");
    EXPECT_EQ(captionOf(layer->getPlayButton()), "Play");
    TextBox* caption = layer->getPlayButton()->getSheetHolder()->getChildByTag<TextBox>(0);
    EXPECT_EQ(caption->getTextSize(), 50);

    // Pressed, a button zooms.
    waitPastTheClickGuard();
    loom::Node* play = layer->getPlayButton();
    const loom::Vec2 point = play->getParent()->convertToWorldSpace(play->getPosition());
    loom::TouchInput* input = loom::Director::getInstance()->getTouchInput();
    // Press and release are sent apart, because a tap does both and leaves no moment to see the
    // smaller scale.
    input->began(0, point);
    EXPECT_LT(play->getScale(), 1.0f);
    input->ended(0, point);
    EXPECT_FLOAT_EQ(play->getScale(), 1.0f);
    EXPECT_TRUE(layer->getPlayButton()->isEnabled());
}

TEST_F(LoginSceneTest, PressingPlayOverThreeLaunchesLeavesTheCountAtThree) {
    for (int launch = 1; launch <= 3; ++launch) {
        SCOPED_TRACE(launch);
        // A new launch reads what the last one stored.
        loom::Settings::getInstance()->reload();
        LoginScene* layer = openLogin();
        ASSERT_NE(layer, nullptr);
        waitPastTheClickGuard();
        tap(layer->getPlayButton());
        // Reloading before the read makes sure the count was really stored and is not just held in
        // memory. The rounds expect 1, 2 and 3, one more for each launch.
        loom::Settings::getInstance()->reload();
        EXPECT_DOUBLE_EQ(loom::Settings::getInstance()->getDouble(LoginScene::kLoginCountKey, 0), launch);
        openScene(SCENE_SPLASH);
    }
}

TEST_F(LoginSceneTest, SignedOutTheSignInButtonOpensTheChoiceBelowTheTopPopups) {
    LoginScene* layer = openLogin();
    ASSERT_NE(layer, nullptr);
    waitPastTheClickGuard();
    tap(layer->getLoginButton());
    const std::vector<int> tags = manager->getPopupTags();
    ASSERT_EQ(tags.size(), 1u);
    loom::Node* popup = manager->getCurrentScene()->getChildByTag(tags[0]);
    ASSERT_NE(dynamic_cast<LoginPopup*>(popup), nullptr);
    // The choice lies at the ordinary popup order, whereas the quit notice of the back key goes to
    // kTopOrder.
    EXPECT_EQ(popup->getLocalZOrder(), GameManager::kPopupOrder);
}

TEST_F(LoginSceneTest, TheBackKeyOffersToQuitTheGame) {
    openLogin();
    loom::Director::getInstance()->getTouchInput()->keyReleased(loom::KeyCode::Back);
    const std::vector<int> tags = manager->getPopupTags();
    ASSERT_EQ(tags.size(), 1u);
    auto* notice = manager->getCurrentScene()->getChildByTag<NoticePopup>(tags[0]);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getPopupType(), POPUP_EXIT);
    EXPECT_EQ(notice->getLocalZOrder(), GameManager::kTopOrder);
}

}  // namespace
