#pragma once

#include <functional>
#include <string>

#include "foundation/ListViewItem.h"
#include "map/InboxListInfo.h"

class SpriteButton;

// One row of the inbox: a friend's wand request answered with Send, or a friend's wand gift
// answered with Accept. InboxContent builds one per entry and takes the row out through onRemove
// as soon as it is answered, before the server replies.
class InboxListItem : public ListViewItem {
public:
    static constexpr const char* kBackground = "images/navigate/cbg_inbox.png";
    static constexpr const char* kWandIcon = "images/navigate/icon_inbox_wand.png";
    static constexpr const char* kSendButton = "images/common/btn/br_s.png";
    static constexpr const char* kAcceptButton = "images/common/btn/bb_s.png";

    static InboxListItem* create(const InboxListInfo& info);
    ~InboxListItem() override;
    const char* typeName() const override { return "InboxListItem"; }

    virtual bool initWithParams(const InboxListInfo& info);
    // The profile picture, once the row first comes into view.
    void onInit() override;

    void onSendHandler();
    void onAcceptHandler();
    void removeItem();

    bool isRequest() const { return type == "SEND"; }
    bool isAnswered() const { return answered; }
    SpriteButton* getAnswerButton() const { return answerButton.get(); }

    int index = 0;
    std::string friendIdx;
    std::string snsId;
    std::string type;
    std::function<void(int tag)> onRemove;

private:
    // One answer per row: a second tap, however it arrives, sends nothing.
    bool beginAnswer();

    bool answered = false;
    loom::RefPtr<SpriteButton> answerButton;
};
