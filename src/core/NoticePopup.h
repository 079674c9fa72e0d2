#pragma once

#include <functional>
#include <string>

#include "core/BasePopup.h"
#include "core/NoticeLook.h"
#include "core/PopupType.h"

class SpriteButton;
class TextBox;

// The one dialog for short system notices, by kind: purchase done or failed, quit the game, quit
// the jigsaw, connection lost (retry or restart), offline, and a sign-in the server refused. Shown
// by the game manager (back key, lost connection), the loading flows, the request queue and the
// purchase flow. A notice with a button acts on it; the others close by themselves or by the
// close button.
class NoticePopup : public BasePopup {
public:
    static constexpr int kContentWidth = 619;
    static constexpr int kContentHeight = 480;
    static constexpr float kSelfCloseSeconds = 2.5f;
    static constexpr int kMessageWrapWidth = 340;
    // Tags of the art inside the content.
    static constexpr int kFrameTag = 1;
    static constexpr int kTitleBackTag = 2;
    static constexpr int kTitleTag = 3;
    static constexpr int kMessageTag = 4;
    static constexpr int kAvatarTag = 5;
    static constexpr int kButtonTag = 6;
    static constexpr int kCloseButtonTag = 7;

    // `text` is shown by the refused sign-in only; `callback` (may be empty) gets the Result
    // once the notice has closed.
    static NoticePopup* create(POPUP_TYPE kind, const std::string& text,
                               std::function<void(Result)> callback);
    virtual bool initWithParams(POPUP_TYPE kind, const std::string& text);
    const char* typeName() const override { return "NoticePopup"; }

    // Runs the close action first, on every way out, so a purchase completes even when the player
    // sends the thank-you away with the back key.
    void onClose() override;

    POPUP_TYPE getPopupType() const { return popupType; }
    const std::string& getText() const { return text; }
    TextBox* getTitleBox() const;
    TextBox* getMessageBox() const;
    SpriteButton* getActionButton() const;
    SpriteButton* getCloseButton() const;

    // Set by the purchase flow: runs just before the notice closes.
    std::function<void()> closeAction;

private:
    void addFrame();
    void addTitle(const NoticeLook& look);
    void addMessage(const NoticeLook& look);
    void addAvatar(const NoticeLook& look);
    void addActionButton(const NoticeLook& look);
    void addCloseButton();
    void finishByClosing(const NoticeLook& look);
    void runCloseAction();

    // The close button and the timer.
    void onCloseHandler();
    // The notice's own button, by kind.
    void onActionHandler();

    POPUP_TYPE popupType = POPUP_EXIT;
    int frameX = 57;
    std::string text;
};
