/*
 * Builds a system notice from its NoticeLook and carries out what the player chooses.
 * initWithParams stores the kind and text, adds the frame, then the title, message, avatar and
 * button the look asks for, and last sets up the way of closing. The timer, the close button and
 * the notice's own button go through onClose, which runs closeAction before the base class closes
 * the popup. After that, onActionHandler acts on the kind: end the game, leave the puzzle, retry
 * the queue or start again at sign-in.
 */
#include "core/NoticePopup.h"

#include <new>

#include "core/GameManager.h"
#include "core/IapUtil.h"
#include "core/NetworkHandler.h"
#include "core/UserInfo.h"
#include "engine/nodes/NineSliceSprite.h"
#include "engine/nodes/Sprite.h"
#include "foundation/CommonUtil.h"
#include "foundation/ImageManager.h"
#include "foundation/SpriteButton.h"
#include "foundation/TextBox.h"

namespace {
const char* const kSelfCloseKey = "notice_self_close";
const int kTitleBackY = 220;
const int kTitleY = 218;
const int kMessageX = 53;
const int kMessageYWithButton = 50;
const int kMessageY = 10;
const int kAvatarX = -211;
const int kAvatarY = 20;
const int kButtonY = -80;
const int kButtonWidth = 180;
const int kButtonHeight = 70;
const int kCaptionMargin = 2;
const int kCloseX = 266;
const int kCloseY = 165;
}  // namespace

NoticePopup* NoticePopup::create(POPUP_TYPE kind, const std::string& text,
                                 std::function<void(Result)> callback) {
    auto* popup = new (std::nothrow) NoticePopup();
    // popup may be null here; finishCreate gets false in either case.
    if (!popup || !popup->initWithParams(kind, text)) return loom::finishCreate(popup, false);
    popup->closeCallback = std::move(callback);
    return loom::finishCreate(popup, true);
}

bool NoticePopup::initWithParams(POPUP_TYPE kind, const std::string& noticeText) {
    if (!BasePopup::init(60, false, TWEEN_DROP, 0.4f, false)) return false;
    setContentSize(kContentWidth, kContentHeight);
    // The kind, the text and frameX must be set before the add methods, which read them.
    popupType = kind;
    frameX = 57;
    text = noticeText;

    const NoticeLook look = NoticeLook::forKind(kind);
    addFrame();
    if (look.hasTitle()) {
        addTitle(look);
        addMessage(look);
        addAvatar(look);
    }
    if (look.hasButton()) addActionButton(look);
    finishByClosing(look);
    return true;
}

void NoticePopup::addFrame() {
    // Art that can't be loaded is skipped, and the rest of the notice is still built.
    if (loom::Sprite* frame = ImageManager::getSprite("images/common/frame/frame_notice.png")) {
        frame->setTag(kFrameTag);
        addContent(frame, frameX, 0, 0);
    }
    if (loom::Sprite* titleBack = ImageManager::getSprite("images/common/cbg/cbg_title2.png")) {
        titleBack->setTag(kTitleBackTag);
        addContent(titleBack, frameX, kTitleBackY, 0);
    }
}

void NoticePopup::addTitle(const NoticeLook& look) {
    TextBox* title = TextBox::create(360, 50, "popup_title_001", 36, TEXT_CENTER);
    if (!title) return;
    title->setCode(look.titleKey);
    title->setTag(kTitleTag);
    addContent(title, frameX, kTitleY, 0);
}

void NoticePopup::addMessage(const NoticeLook& look) {
    TextBox* message = TextBox::create(320, 250, "popup_txt_007", 30, TEXT_CENTER);
    if (!message) return;
    const bool serverWords = popupType == POPUP_FACEBOOK_SESSION;
    // The server's own words may be long; they wrap.
    if (serverWords) message->setMultiLine(kMessageWrapWidth, 0);
    // Other kinds ignore the text even when it is given; a refused sign-in with empty text falls
    // back to the key's message.
    if (serverWords && !text.empty())
        message->setText(text);
    else
        message->setCode(look.messageKey);
    message->setTag(kMessageTag);
    // With a button the text sits at 50 instead of 10, which leaves more room above the button at
    // -80.
    addContent(message, kMessageX, look.hasButton() ? kMessageYWithButton : kMessageY, 0);
}

void NoticePopup::addAvatar(const NoticeLook& look) {
    loom::Sprite* avatar = ImageManager::getSprite(look.avatarPath);
    if (!avatar) return;
    CommonUtil::scaleImage(avatar, static_cast<float>(look.avatarWidth),
                           static_cast<float>(look.avatarHeight));
    avatar->setTag(kAvatarTag);
    addContent(avatar, kAvatarX, kAvatarY, 0);
}

void NoticePopup::addActionButton(const NoticeLook& look) {
    auto* picture =
        loom::NineSliceSprite::create("images/common/btn/red_big.png", loom::Rect(20, 20, 50, 109));
    if (!picture) return;
    picture->setPreferredSize(loom::Size2(kButtonWidth, kButtonHeight));
    SpriteButton* button = SpriteButton::create(picture, true);
    if (!button) return;
    button->setTextBox("popup_txt_003", 38, look.buttonKey, kCaptionMargin, 0, kCaptionMargin);
    button->onClick = [this](loom::Ref*) { onActionHandler(); };
    button->setTag(kButtonTag);
    addContent(button, frameX, kButtonY, 0);
}

void NoticePopup::addCloseButton() {
    SpriteButton* button = SpriteButton::create(ImageManager::getSprite("images/common/btn/btn_x.png"), true);
    if (!button) return;
    button->onClick = [this](loom::Ref*) { onCloseHandler(); };
    button->setTag(kCloseButtonTag);
    addContent(button, kCloseX, kCloseY, 0);
}

void NoticePopup::finishByClosing(const NoticeLook& look) {
    switch (look.closing) {
        case NoticeLook::Closing::ByItself:
            // The timer ends in onCloseHandler like the corner button, so closeAction runs on this
            // way out too.
            scheduleOnce([this](float) { onCloseHandler(); }, kSelfCloseSeconds, kSelfCloseKey);
            break;
        case NoticeLook::Closing::CloseButton:
            addCloseButton();
            break;
        case NoticeLook::Closing::ButtonOnly:
            // The queue waits for the player's answer; the back key must not lose it.
            backClosable = false;
            break;
    }
}

// ------------------------------------------------------------------------------------ closing

void NoticePopup::onClose() {
    // A tap and the timer can both arrive; once closing has begun, the later one does nothing.
    if (isClosing()) return;
    // closeAction or the base close may drop the last other reference, so the notice holds itself
    // until both are done.
    loom::RefPtr<NoticePopup> self(this);
    runCloseAction();
    BasePopup::onClose();
}

void NoticePopup::runCloseAction() {
    if (!closeAction) return;
    // Once only, even if the action closes this notice again.
    std::function<void()> action;
    // The swap empties the member before the call, and the local keeps the callable alive while it
    // runs.
    action.swap(closeAction);
    action();
}

void NoticePopup::onCloseHandler() {
    onClose();
}

void NoticePopup::onActionHandler() {
    if (isClosing()) return;
    // popupType is read after onClose, so the notice must outlive its own closing.
    loom::RefPtr<NoticePopup> self(this);
    GameManager* manager = GameManager::getInstance();
    NetworkHandler* network = NetworkHandler::getInstance();
    // Closed first, so closeAction has run before the game ends, the scene changes or the queue
    // starts again.
    onClose();
    switch (popupType) {
        case POPUP_EXIT:
            manager->endGame();
            break;
        case POPUP_PUZZLE_QUIT:
            manager->episodeLoading(UserInfo::getInstance()->getCurrentEpisode());
            break;
        case POPUP_LOST_CONNECT:
            // The overlay goes up before the retry; the handler counts later polls in
            // progressWatch to take it away again.
            manager->showProgress(true);
            network->reconnect();
            break;
        case POPUP_LOST_INTERNET:
            // The queue is emptied before the scene changes, so replies to the old requests are
            // not heard. A purchase can't go on across this restart, so its flag is cleared as
            // well.
            network->reset();
            if (IapUtil* purchases = IapUtil::getInstance()) purchases->purchaseInProgress = false;
            manager->changeScene(SCENE_LOGIN);
            break;
        default:
            break;
    }
}

// ------------------------------------------------------------------------------------ lookups

TextBox* NoticePopup::getTitleBox() const {
    // Null when there is no content, when the kind has no such element, or when the element could
    // not be made. The same goes for the other lookups, so callers must check the result.
    return content ? dynamic_cast<TextBox*>(content->getChildByTag(kTitleTag)) : nullptr;
}

TextBox* NoticePopup::getMessageBox() const {
    return content ? dynamic_cast<TextBox*>(content->getChildByTag(kMessageTag)) : nullptr;
}

SpriteButton* NoticePopup::getActionButton() const {
    return content ? dynamic_cast<SpriteButton*>(content->getChildByTag(kButtonTag)) : nullptr;
}

SpriteButton* NoticePopup::getCloseButton() const {
    return content ? dynamic_cast<SpriteButton*>(content->getChildByTag(kCloseButtonTag)) : nullptr;
}
