/*
 * Puts up a sign-in popup of a panel, a title, a character and one or two sign-in buttons, and
 * closes it once the login type shows a sign-in. A tap only starts a login at LoginUtil. The
 * outcome is picked up through the "facebook_loginupdate" event, on which loginUpdate asks
 * LoginUtil for the type it now holds. The popup keeps its listener from the first entry on, so
 * entering again reuses it.
 */
#include "shop/LoginPopup.h"

#include <new>

#include "core/GameConfig.h"
#include "core/LoginType.h"
#include "core/LoginUtil.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/NineSliceSprite.h"
#include "engine/nodes/Sprite.h"
#include "foundation/AppActivityBridge.h"
#include "foundation/CommonUtil.h"
#include "foundation/ImageManager.h"
#include "foundation/SpriteButton.h"
#include "foundation/TextBox.h"

namespace {
const float kDimOpacity = 0.8f;
const float kPanelWidth = 560;
const float kPanelHeight = 265;
// The panel is 265 high and centred on 0, so its top edge is at 132.5 and the title bar has its
// centre above that edge.
const int kTitleBarY = 168;
const int kTitleY = 166;
const int kCharacterY = -400;
const float kCharacterWidth = 200;
const float kCharacterHeight = 415;
const int kCornerMargin = 20;
const int kButtonGap = 50;
}  // namespace

LoginPopup* LoginPopup::create() {
    auto* popup = new (std::nothrow) LoginPopup();
    // A failed allocation gives null here, and the && then skips initWithParams instead of calling
    // it on nothing.
    return loom::finishCreate(popup, popup && popup->initWithParams());
}

bool LoginPopup::initWithParams() {
    if (!BasePopup::init(0, false, TWEEN_NONE, kDimOpacity, false)) return false;
    addFrame();
    addCloseButton();
    addSignInButtons();
    return true;
}

void LoginPopup::addFrame() {
    if (auto* panel =
            loom::NineSliceSprite::create("images/popup/shop/cbg_gold.png", loom::Rect(20, 20, 60, 60))) {
        panel->setPreferredSize(loom::Size2(kPanelWidth, kPanelHeight));
        panel->setTag(kPanelTag);
        addContent(panel, 0, 0, 0);
    }
    if (loom::Sprite* bar = ImageManager::getSprite("images/common/cbg/cbg_title2.png")) {
        bar->setTag(kTitleBarTag);
        addContent(bar, 0, kTitleBarY, 0);
    }
    if (TextBox* title = TextBox::create(360, 50, "popup_title_001", 36, TEXT_CENTER)) {
        title->setCode("common_button_login");
        title->setTag(kTitleTag);
        addContent(title, 0, kTitleY, 0);
    }
    if (loom::Sprite* character = ImageManager::getSprite("images/common/avatar/happy.png")) {
        CommonUtil::scaleImage(character, kCharacterWidth, kCharacterHeight);
        character->setTag(kCharacterTag);
        addContent(character, 0, kCharacterY, 0);
    }
}

// In the screen's top-right corner, whatever the panel's size.
void LoginPopup::addCloseButton() {
    SpriteButton* button = SpriteButton::create(ImageManager::getSprite("images/common/btn/btn_x.png"), true);
    if (!button) return;
    const GameConfig* config = GameConfig::getInstance();
    const loom::Size2 size = button->getContentSize();
    // Positions count from the centre of the content, so half the button and the margin come off
    // half the screen: a content 640 wide and a button 60 wide give 320 - 30 - 20 = 270.
    const int x = config->contentWidth / 2 - static_cast<int>(size.width) / 2 - kCornerMargin;
    const int y = config->contentHeight / 2 - static_cast<int>(size.height) / 2 - kCornerMargin;
    button->onClick = [this](loom::Ref*) { onClose(); };
    button->setTag(kCloseButtonTag);
    addContent(button, x, y, 0);
}

void LoginPopup::addSignInButtons() {
    // With Apple offered the two buttons stand at 50 and -50, evenly about the centre; without it
    // the social one stands alone at 0.
    const bool appleOffered = isAppleLogin();
    if (SpriteButton* social = addButton("images/common/btn/btn_facebook_signin.png", kSocialButtonTag,
                                         appleOffered ? kButtonGap : 0))
        social->onClick = [this](loom::Ref*) { onFacebookSignIn(); };
    if (!appleOffered) return;
    if (SpriteButton* apple =
            addButton("images/common/btn/btn_apple_signin.png", kAppleButtonTag, -kButtonGap))
        apple->onClick = [this](loom::Ref*) { onAppleSignIn(); };
}

SpriteButton* LoginPopup::addButton(const char* picture, int tag, int y) {
    SpriteButton* button = SpriteButton::create(ImageManager::getSprite(picture), true);
    if (!button) return nullptr;
    button->setTag(tag);
    addContent(button, 0, y, 0);
    return button;
}

void LoginPopup::onEnter() {
    BasePopup::onEnter();
    if (!signInListener)
        signInListener = loom::CustomListener::create(
            "facebook_loginupdate", [this](loom::CustomEvent* event) { loginUpdate(event); });
    // A listener still registered from an earlier entry is left as it is rather than added a
    // second time.
    if (!signInListener->isRegistered())
        getEventDispatcher()->addListenerWithSceneGraphPriority(signInListener.get(), this);
}

void LoginPopup::onFacebookSignIn() {
    LoginUtil::getInstance()->login(LOGIN_SOCIAL);
}

void LoginPopup::onAppleSignIn() {
    LoginUtil::getInstance()->login(LOGIN_APPLE);
}

void LoginPopup::loginUpdate(loom::CustomEvent*) {
    // The event itself is not read. The test relies on the order of the login type values: a type
    // below LOGIN_SOCIAL leaves the popup open for another try.
    if (LoginUtil::getInstance()->getLoginType() >= LOGIN_SOCIAL) onClose();
}
