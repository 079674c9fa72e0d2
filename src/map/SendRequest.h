#pragma once

#include <vector>

#include "core/BasePopup.h"
#include "core/FriendInfo.h"
#include "foundation/CustomCheckBox.h"
#include "foundation/ListScrollView.h"

// The popup in which a player out of wands asks friends for wands: the friends not asked yet in a
// grid of three per line, all selected, a check-all line and a send button. The out-of-wands offer
// opens it through OfferHooks::askFriends; the gift service sends the request.
class SendRequest : public BasePopup {
public:
    static constexpr int kTitleTag = 11;
    static constexpr int kCloseButtonTag = 12;
    static constexpr int kPanelTag = 21;
    static constexpr int kGridTag = 22;
    static constexpr int kCheckAllTag = 23;
    static constexpr int kSendButtonTag = 24;

    static SendRequest* create();
    ~SendRequest() override;
    const char* typeName() const override { return "SendRequest"; }

    // The grid is built here, so it shows the friends as they are when the popup appears.
    void onEnter() override;

    void onCheckBoxHandler();
    void onSendRequest();

    loom::Node* getContentNode() const { return contentNode.get(); }
    ListScrollView* getFriendGrid() const { return friendGrid.get(); }
    const std::vector<FriendInfo>& getAskableFriends() const { return askableFriends; }
    CustomCheckBox* getCheckAllBox() const { return checkAllBox.get(); }

private:
    bool initWithFrame();
    void addFriendGrid();
    void addFriendCells();
    void addCheckAllLine();
    void addSendButton();
    // Asks the selected friends once, and keeps them out of the next popup.
    void askSelectedFriends();

    loom::RefPtr<loom::Node> contentNode;
    loom::RefPtr<ListScrollView> friendGrid;
    std::vector<FriendInfo> askableFriends;
    loom::RefPtr<CustomCheckBox> checkAllBox;
    bool gridBuilt = false;
    bool requestSent = false;
};
