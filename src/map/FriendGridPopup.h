#pragma once

#include "core/BasePopup.h"
#include "foundation/CustomCheckBox.h"
#include "foundation/ListScrollView.h"

class ListViewItem;

// The frame the friend-picking popups share: the big frame under the "send request" title with a
// close button and, built when the popup appears, a panel holding a grid of friend cells three to
// a line, a check-all line and a send button. SendRequest (asking friends for wands) and
// InviteRequest (inviting them) say which cells the grid holds and what the send button does.
class FriendGridPopup : public BasePopup {
public:
    static constexpr int kTitleTag = 11;
    static constexpr int kCloseButtonTag = 12;
    static constexpr int kPanelTag = 21;
    static constexpr int kGridTag = 22;
    static constexpr int kCheckAllTag = 23;
    static constexpr int kSendButtonTag = 24;

    ~FriendGridPopup() override;

    // The grid is built here, so it shows the friends as they are when the popup appears.
    void onEnter() override;

    // The check-all box changed: the first fifty cells marked, or none.
    void onCheckBoxHandler();

    loom::Node* getContentNode() const { return contentNode.get(); }
    ListScrollView* getFriendGrid() const { return friendGrid.get(); }
    CustomCheckBox* getCheckAllBox() const { return checkAllBox.get(); }

protected:
    bool initWithFrame();
    // Reads the friends the grid shows; called once, as the popup appears.
    virtual void collectFriends() = 0;
    virtual int cellCount() const = 0;
    // The cell of friend `index` (from 0), or null when it cannot be built.
    virtual ListViewItem* makeCell(int index) = 0;
    virtual void onSendButton() = 0;
    // One send per popup: false once sent, or while the popup slides out.
    bool beginSend();

private:
    void addPanel();
    void addFriendGrid();
    void addCheckAllLine();
    void addSendButton();

    loom::RefPtr<loom::Node> contentNode;
    loom::RefPtr<ListScrollView> friendGrid;
    loom::RefPtr<CustomCheckBox> checkAllBox;
    bool gridBuilt = false;
    bool sent = false;
};
