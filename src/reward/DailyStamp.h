#pragma once

#include <rapidjson/document.h>

#include <vector>

#include "core/BasePopup.h"

class DailyStampItem;
class SpriteButton;
class TextBox;

// The daily login reward: seven day cards, the earlier days stamped, today's stamped as it
// opens, and Receive to claim the day's reward. It asks the server which day is due when it
// enters ("getDailyStamp"), claims with "postDailyStamp" and then reloads the player state. The
// map's popup sequence opens it when the player state says a stamp is due.
class DailyStamp : public BasePopup {
public:
    static DailyStamp* create();
    using BasePopup::init;
    bool init() override;
    const char* typeName() const override { return "DailyStamp"; }
    void onEnter() override;
    void updateResize() override;

    void onReceiveHandler();
    void onDailyRequestCompleted(bool ok, const rapidjson::Document& reply);
    void onDailyReceiveRequestCompleted(bool ok, const rapidjson::Document& reply);

    SpriteButton* getReceiveButton() const { return receiveButton.get(); }
    TextBox* getMessageText() const { return messageText.get(); }
    const std::vector<loom::RefPtr<DailyStampItem>>& getCards() const { return cards; }
    loom::Node* getAvatar() const { return avatar.get(); }

    loom::RefPtr<SpriteButton> receiveButton;
    std::vector<loom::RefPtr<DailyStampItem>> cards;
    loom::RefPtr<TextBox> messageText;
    loom::RefPtr<loom::Node> avatar;

protected:
    DailyStamp() = default;

private:
    void addFrame();
    void addReceiveButton();
    void addCards();
    void addAvatar();
    void showDueDay(int day);
    void sendDayRequest();

    bool asked = false;
    bool dayAnswered = false;
    bool claimSent = false;
    bool claimAnswered = false;
};
