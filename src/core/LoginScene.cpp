/*
 * Builds the sign-in screen in two stages: the pictures when the layer is made, the buttons and
 * the sign-in listener once the scene has finished entering. The look of the sign-in button is
 * never stored as a state of its own; it is worked out afresh from the sign-in service on entry,
 * after a sign-out and whenever "facebook_loginupdate" arrives. Children are found by tag for the
 * layout, which runs again after the buttons are added. Play hands over to the game manager's
 * connect.
 */
#include "core/LoginScene.h"

#include "core/GameConfig.h"
#include "core/GameManager.h"
#include "core/LoginType.h"
#include "core/LoginUtil.h"
#include "core/SceneFactory.h"
#include "core/UserInfo.h"
#include "engine/core/Scene.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/Settings.h"
#include "foundation/CommonUtil.h"
#include "foundation/ImageManager.h"
#include "foundation/SpriteButton.h"
#include "shop/LoginPopup.h"

namespace {
const char* const kSignedOutPicture = "images/common/btn/blue_big2.png";
const char* const kSignedInPicture = "images/common/btn/blue_big3.png";
const char* const kPlayPicture = "images/common/btn/red_big2.png";
const char* const kCaptionStyle = "popup_txt_003";
const int kCaptionSize = 50;
const int kCaptionMargin = 2;
const int kButtonOffsetX = 137;
const int kLogicOffsetX = -71;
const int kAvatarOffsetX = 148;
const float kAvatarWidth = 256;
const float kAvatarHeight = 535;

// Heights of the layout that differ between a portrait and a landscape screen.
struct LoginLayout {
    // The plain heights count up from the bottom edge; only the logo's counts down from the top.
    int buttonY;
    int logoBelowTop;  // 0: a quarter of the height
    int logicY;
    int avatarY;
};
const LoginLayout kPortrait = {103, 0, 352, 301};
const LoginLayout kLandscape = {79, 122, 236, 141};

void addPicture(loom::Node* parent, const char* path, int tag) {
    if (loom::Sprite* picture = ImageManager::getSprite(path)) parent->addChild(picture, 0, tag);
}

SpriteButton* makeButton(const char* picture, const char* captionKey) {
    SpriteButton* button = SpriteButton::create(ImageManager::getSprite(picture), true);
    if (button)
        button->setTextBox(kCaptionStyle, kCaptionSize, captionKey, kCaptionMargin, 0, kCaptionMargin);
    return button;
}
}  // namespace

loom::Scene* LoginScene::createScene() {
    loom::Scene* scene = loom::Scene::create();
    LoginScene* layer = create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer, 0, SceneFactory::kMainLayerTag);
    return scene;
}

LoginScene* LoginScene::create() {
    return loom::createAutoreleased<LoginScene>();
}

bool LoginScene::init() {
    if (!BaseLayer::init()) return false;
    addPictures();
    onResize();
    return true;
}

void LoginScene::addPictures() {
    addPicture(this, "images/login/bg.png", kBackgroundTag);
    addPicture(this, "images/login/img_logic.png", kLogicTag);
    addPicture(this, "images/common/avatar/happy.png", kAvatarTag);
    CommonUtil::scaleImage(getChildByTag(kAvatarTag), kAvatarWidth, kAvatarHeight);
    addPicture(this, "images/login/logo.png", kLogoTag);
}

// The order matters: showing the sign-in state needs the login button to exist, and the layout
// comes last because the one done in init ran before there were buttons to place.
void LoginScene::onEnterTransitionFinished() {
    BaseLayer::onEnterTransitionFinished();
    listenForSignIn();
    addButtons();
    showLoginState();
    onResize();
}

void LoginScene::listenForSignIn() {
    // The listener is kept in a member, so a scene that enters again reuses it, and the check
    // below keeps it from being registered twice.
    if (!signInListener)
        signInListener = loom::CustomListener::create(
            "facebook_loginupdate", [this](loom::CustomEvent* event) { loginUpdate(event); });
    if (!signInListener->isRegistered())
        getEventDispatcher()->addListenerWithSceneGraphPriority(signInListener.get(), this);
}

void LoginScene::addButtons() {
    // A scene that enters again keeps the buttons it has.
    if (loginButton) return;
    loginButton = makeButton(kSignedOutPicture, "common_button_login");
    playButton = makeButton(kPlayPicture, "common_button_play");
    if (loginButton) {
        loginButton->onClick = [this](loom::Ref* sender) { loginButtonCallback(sender); };
        addChild(loginButton.get(), 0, kLoginButtonTag);
    }
    if (playButton) {
        playButton->onClick = [this](loom::Ref* sender) { playButtonCallback(sender); };
        addChild(playButton.get(), 0, kPlayButtonTag);
    }
}

void LoginScene::onResize() {
    const GameConfig* config = GameConfig::getInstance();
    const int w = config->contentWidth, h = config->contentHeight;
    const LoginLayout& layout = config->isLandscape() ? kLandscape : kPortrait;
    // A height of 1280 in portrait puts the logo at 1280 - 320 = 960; a height of 720 in landscape
    // puts it at 720 - 122 = 598.
    const int logoY = layout.logoBelowTop > 0 ? h - layout.logoBelowTop : h - h / 4;
    positionByTag(kBackgroundTag, w / 2, h / 2, config->contentScale, this);
    positionByTag(kLogoTag, w / 2, logoY, this);
    positionByTag(kLogicTag, w / 2 + kLogicOffsetX, layout.logicY, this);
    positionByTag(kAvatarTag, w / 2 + kAvatarOffsetX, layout.avatarY, this);
    positionByTag(kLoginButtonTag, w / 2 - kButtonOffsetX, layout.buttonY, this);
    positionByTag(kPlayButtonTag, w / 2 + kButtonOffsetX, layout.buttonY, this);
}

// The event is sent for a failed sign-in too and carries no outcome, so the state is asked for
// again.
void LoginScene::loginUpdate(loom::CustomEvent*) {
    showLoginState();
}

void LoginScene::showLoginState() {
    const int loginType = LoginUtil::getInstance()->getLoginType();
    const bool signedIn = loginType > LOGIN_NONE;
    // Only a social sign-in ends guest play. This is set before the button check below, so the
    // player's record is updated even when there is no button.
    UserInfo::getInstance()->isGuest = !signedIn || loginType != LOGIN_SOCIAL;
    if (!loginButton) return;
    loginButton->changeTextrue(ImageManager::getSprite(signedIn ? kSignedInPicture : kSignedOutPicture));
    loginButton->setTextCode(signedIn ? "common_button_logout" : "common_button_login");
    loginButton->setEnabled(true);
}

void LoginScene::playButtonCallback(loom::Ref*) {
    loom::Settings* settings = loom::Settings::getInstance();
    // Counts presses of Play, not successful connections: the first press stores 1, whatever the
    // server then answers.
    settings->setDouble(kLoginCountKey, settings->getDouble(kLoginCountKey, 0) + 1);
    settings->flush();
    GameManager::getInstance()->connect();
}

void LoginScene::loginButtonCallback(loom::Ref*) {
    LoginUtil* login = LoginUtil::getInstance();
    if (login->getLoginType() != LOGIN_NONE) {
        // The activity reports nothing back for a sign-out, so the button follows at once.
        login->logout();
        showLoginState();
        return;
    }
    // Opening the popup changes nothing on the button; that waits for the event announcing the
    // outcome.
    GameManager::getInstance()->showPopup(LoginPopup::create(), false);
}
