#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/FriendInfo.h"
#include "core/InboxInfo.h"
#include "engine/core/Node.h"
#include "engine/events/EventListener.h"

class ButtonGroup;
class CustomCheckBox;
class ListScrollView;
class SpriteButton;

// The drawer's messages page: the inbox of friends' wand requests and gifts, answered one by one
// or all at once, and the send grid that gives checked friends a wand; with nothing to show, an
// invite view instead. NavigatePanel makes one each time its messages tab opens (through
// MapPanelHooks::inboxContent); the gift service does the server work.
class InboxContent : public loom::Node {
public:
    static constexpr int kInboxTab = 1;
    static constexpr int kSendTab = 2;
    static constexpr int kMaxSelected = 50;
    static constexpr const char* kCloseEvent = "close_navigate";
    static constexpr const char* kInboxEvent = "update_inbox";

    static InboxContent* create();
    ~InboxContent() override;
    const char* typeName() const override { return "InboxContent"; }
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void onChangeTab(int tab);
    void onInboxUpdate(loom::CustomEvent* event);
    void createInbox();
    void createSend();
    void createInvite();

    void onSendGiftAllHandler();
    void onAcceptAllHandler();
    void onSendAllHandler();
    void onCheckBoxHandler(bool checked);
    void onInviteAllHandler();
    void onRemoveItem(int tag);

    int getCurrentTab() const { return currentTab; }
    ButtonGroup* getTabGroup() const { return tabGroup.get(); }
    loom::Node* getListNode() const { return listNode.get(); }
    ListScrollView* getList() const { return list.get(); }
    CustomCheckBox* getCheckAllBox() const { return checkAllBox.get(); }
    // The buttons of the view on show (null where the view has none).
    SpriteButton* getSendAllButton() const { return sendAllButton.get(); }
    SpriteButton* getAcceptAllButton() const { return acceptAllButton.get(); }
    SpriteButton* getInviteButton() const { return inviteButton.get(); }
    const std::vector<FriendInfo>& getSendFriends() const { return sendFriends; }

private:
    void addTabs();
    void clearView();
    SpriteButton* addButton(const char* picture, const char* textKey, float x, float y, bool enabled);
    void addPanel(float width, float height, const loom::Vec2& at);
    int rowsLeft() const;
    // The rows the inbox view was built with, answered or not.
    int inboxRowCount() const { return static_cast<int>(rowEntries.size()); }
    // The drawer closes after a bulk action; the page answers one bulk tap only.
    bool beginBulkAction();
    void closeDrawer();
    // The inbox entries of the rows still waiting for an answer, in the inbox's order.
    std::vector<std::shared_ptr<InboxInfo>> openEntries() const;

    loom::RefPtr<ButtonGroup> tabGroup;
    int currentTab = -1;
    loom::RefPtr<CustomCheckBox> checkAllBox;
    loom::RefPtr<loom::Node> listNode;
    loom::RefPtr<ListScrollView> list;
    std::vector<FriendInfo> sendFriends;

    loom::RefPtr<SpriteButton> sendAllButton;
    loom::RefPtr<SpriteButton> acceptAllButton;
    loom::RefPtr<SpriteButton> inviteButton;
    loom::RefPtr<loom::CustomListener> inboxListener;
    int inboxListHeight = 0;
    // The inbox entry of each row of the inbox view, by the row's tag less one.
    std::vector<std::shared_ptr<InboxInfo>> rowEntries;
    bool bulkActionSent = false;
    bool pageBuilt = false;
};
