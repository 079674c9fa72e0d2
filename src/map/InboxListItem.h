#pragma once

#include <functional>
#include <string>

#include "core/FacebookUtil.h"
#include "foundation/ListViewItem.h"
#include "map/InboxListInfo.h"

class SpriteButton;

// One row of the inbox: a friend's wand request answered with Send, or a friend's wand gift
// answered with Accept. InboxContent builds one per entry; the row asks to be taken out through
// onRemove once the server has taken its answer. A refused answer leaves the row to be answered
// again, and the player is told.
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

    // The server's word on the answer: taken, or refused for a reason (it may be empty).
    void onAnswerCompleted(bool accepted, const std::string& reason);

    bool isRequest() const { return type == "SEND"; }
    // An answer is on its way to the server.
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
    FacebookUtil::GiftAnswered answerCompletion();

    bool answered = false;
    loom::RefPtr<SpriteButton> answerButton;
};
