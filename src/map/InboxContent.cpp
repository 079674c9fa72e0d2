/*
 * Runs a page with an inbox tab and a send tab that share one node, listNode, which is emptied
 * before another view is built in it. Choosing the inbox tab asks for the inbox, and the answer
 * comes back as an event that leads to the list or, when nothing is in it, to the invite view.
 * Choosing the send tab builds the friend grid at once from UserInfo, with the same fallback. Rows
 * and cells carry tags from 1 that lead back to rowEntries and sendFriends. A bulk action goes
 * through once and then asks for the drawer to close.
 */
#include "map/InboxContent.h"

#include <algorithm>

#include "core/FacebookUtil.h"
#include "core/GameConfig.h"
#include "core/UserInfo.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/NineSliceSprite.h"
#include "engine/nodes/Sprite.h"
#include "foundation/ButtonGroup.h"
#include "foundation/CommonUtil.h"
#include "foundation/CustomCheckBox.h"
#include "foundation/ImageManager.h"
#include "foundation/ListScrollView.h"
#include "foundation/SelectButton.h"
#include "foundation/SpriteButton.h"
#include "foundation/TextBox.h"
#include "map/GiftIdList.h"
#include "map/InboxLayout.h"
#include "map/InboxListInfo.h"
#include "map/InboxListItem.h"
#include "map/SendItemInfo.h"
#include "map/SendListItem.h"

namespace {
const char* const kTabPicture = "images/navigate/tab_inbox.png";
const char* const kTabSelectedPicture = "images/navigate/tab_inbox_select.png";
const char* const kPanel = "images/navigate/cbg_message.png";
const char* const kRedButton = "images/common/btn/red_b.png";
const char* const kBlueButton = "images/common/btn/blue_b.png";
const char* const kIntroPicture = "images/common/avatar/intro.png";
const float kPanelWidth = 490;
const float kPanelX = 388;
const float kInviteButtonX = 383;

struct TabLook {
    const char* icon;
    const char* textKey;
};
// The tabs are added in this order, and onChangeTab compares the index it is given with kInboxTab
// and kSendTab, so the order here must agree with those constants.
const TabLook kTabLooks[] = {
    {"images/navigate/icon_message.png", "common_button_inbox"},
    {"images/navigate/icon_send.png", "common_button_send"},
};

struct Screen {
    float height;
    float bottom;
    bool landscape;
};
// Read afresh for each view, so a view is laid out for the size and orientation at the time it is
// built. The views place things at negative y, counted down from the page's origin: with height
// 960, a button at 70 - height lands at -890.
Screen screen() {
    const GameConfig* config = GameConfig::getInstance();
    return {static_cast<float>(config->contentHeight), static_cast<float>(config->bottomInset),
            config->isLandscape()};
}

// Null when the sheet picture is missing, which makes addTabs leave the tab out; a missing caption
// only leaves the sheet without text.
loom::Node* tabPicture(const char* picture, const char* style, const TabLook& look) {
    loom::Sprite* sheet = ImageManager::getSprite(picture);
    if (!sheet) return nullptr;
    if (TextBox* caption = TextBox::create(170, 40, style, 30, TEXT_CENTER)) {
        caption->setCode(look.textKey);
        caption->addIcon(ImageManager::getSprite(look.icon), 5, true);
        caption->setPosition(88, 34);
        sheet->addChild(caption);
    }
    return sheet;
}
}  // namespace

InboxContent* InboxContent::create() {
    auto* page = new (std::nothrow) InboxContent();
    return loom::finishCreate(page, page && page->init());
}

// These three can be held elsewhere after the page is gone, and their callbacks capture a bare
// this.
InboxContent::~InboxContent() {
    if (inboxListener) inboxListener->onEvent = nullptr;
    if (tabGroup) tabGroup->onGroupSelect = nullptr;
    if (checkAllBox) checkAllBox->onChange = nullptr;
}

bool InboxContent::init() {
    return loom::Node::init();
}

// ------------------------------------------------------------------------------ entering

void InboxContent::onEnter() {
    loom::Node::onEnter();
    if (!pageBuilt) {
        pageBuilt = true;
        addTabs();
    }
    // Heard only while the page is on screen: a reply that comes after it is gone finds no one.
    if (!inboxListener) {
        inboxListener = loom::CustomListener::create(
            kInboxEvent, [this](loom::CustomEvent* event) { onInboxUpdate(event); });
        loom::Director::getInstance()->getEventDispatcher()->addListenerWithSceneGraphPriority(
            inboxListener.get(), this);
    }
    // After the first choice currentTab is no longer negative, so entering again keeps the tab and
    // its view. The listener is registered before this, so it is ready for the reply when choosing
    // the tab asks for the inbox.
    if (currentTab < 0 && tabGroup) tabGroup->setSelectIndex(0, false);
}

void InboxContent::onExit() {
    if (inboxListener) {
        // Emptied before removal, so a dispatch that still holds the listener has nothing of this
        // page to call. Clearing the pointer below lets the next onEnter register a new listener.
        inboxListener->onEvent = nullptr;
        loom::Director::getInstance()->getEventDispatcher()->removeListener(inboxListener.get());
        inboxListener = nullptr;
    }
    loom::Node::onExit();
}

void InboxContent::addTabs() {
    tabGroup = ButtonGroup::create(6, ButtonGroup::kRow);
    if (!tabGroup) return;
    for (const TabLook& look : kTabLooks) {
        loom::Node* normal = tabPicture(kTabPicture, "popup_txt_004", look);
        loom::Node* selected = tabPicture(kTabSelectedPicture, "popup_txt_002", look);
        if (SelectButton* tab = normal && selected ? SelectButton::create(normal, selected, true) : nullptr)
            tabGroup->addButton(tab);
    }
    listNode = loom::Node::create();
    listNode->setPosition(0, 0);
    addChild(listNode.get());
    tabGroup->setPosition(234, -110);
    tabGroup->onGroupSelect = [this](int tab) { onChangeTab(tab); };
    addChild(tabGroup.get(), 1);
}

void InboxContent::onChangeTab(int tab) {
    // Tapping the open tab again must not ask for the inbox twice or rebuild the grid and lose the
    // player's selection.
    if (tab == currentTab) return;
    // Set before the request, because onInboxUpdate drops a reply unless the inbox tab is the
    // current one.
    currentTab = tab;
    clearView();
    if (tab == kInboxTab)
        FacebookUtil::getInstance()->fbGetInbox();
    else if (tab == kSendTab)
        createSend();
}

// The create methods add to listNode without emptying it, so this has to run before them.
// rowEntries goes together with the rows, since a row's tag is only meaningful as a position in
// it.
void InboxContent::clearView() {
    if (listNode) listNode->removeAllChildrenWithCleanup(true);
    rowEntries.clear();
    sendAllButton = nullptr;
    acceptAllButton = nullptr;
    inviteButton = nullptr;
}

void InboxContent::onInboxUpdate(loom::CustomEvent*) {
    // The inbox view belongs to the inbox sub-tab alone, and a second reply replaces the first
    // rather than stacking another list over it.
    if (currentTab != kInboxTab || !listNode) return;
    clearView();
    // The queue answers in order, so a single answer sent from this page has been settled before
    // a later inbox reply comes: the reply holds what is still open.
    const auto& inbox = FacebookUtil::getInstance()->inbox;
    // Null entries do not count: an inbox holding nothing else gets the invite view, in line with
    // createInbox, which skips them.
    if (std::any_of(inbox.begin(), inbox.end(), [](const auto& entry) { return entry != nullptr; }))
        createInbox();
    else
        createInvite();
}

// ---------------------------------------------------------------------------------- inbox

void InboxContent::createInbox() {
    const Screen s = screen();
    std::vector<InboxListInfo> rows;
    rowEntries.clear();
    for (const auto& entry : FacebookUtil::getInstance()->inbox) {
        if (!entry) continue;
        // rowEntries and rows grow together, so tag t belongs to rowEntries[t - 1] even when nulls
        // are skipped. An inbox of A, null, B gives A tag 1 and B tag 2, with B at rowEntries[1].
        rowEntries.push_back(entry);
        InboxListInfo info;
        info.snsId = entry->snsId;
        info.friendIdx = entry->friendIdx;
        info.type = entry->type;
        info.name = entry->name;
        info.index = static_cast<int>(rows.size()) + 1;
        rows.push_back(info);
    }
    const int count = static_cast<int>(rows.size());
    // Kept in a member because onRemoveItem needs the same height to place the remaining rows.
    inboxListHeight =
        InboxLayout::inboxListHeight(static_cast<int>(s.height), static_cast<int>(s.bottom), s.landscape);
    list = ListScrollView::create(InboxLayout::kListWidth, inboxListHeight, InboxLayout::kRowHeight, count,
                                  loom::ScrollView::Direction::Vertical, 1, 0);
    if (!list) return;
    for (const InboxListInfo& info : rows) {
        InboxListItem* row = InboxListItem::create(info);
        // An entry whose row cannot be built keeps its tag number but has no child in the list, so
        // openEntries leaves it out of the bulk answers.
        if (!row) continue;
        row->onRemove = [this](int tag) { onRemoveItem(tag); };
        row->setAnchorPoint(loom::Vec2(0, 1));
        row->setPosition(0, static_cast<float>(InboxLayout::rowTop(inboxListHeight, count, info.index - 1)));
        list->addChild(row, 1, info.index);
    }
    list->setPosition(145, (s.landscape ? 115 : 145) - s.height);
    listNode->addChild(list.get());

    const auto& inbox = FacebookUtil::getInstance()->inbox;
    auto hasType = [&inbox](const char* type) {
        return std::any_of(inbox.begin(), inbox.end(),
                           [type](const auto& entry) { return entry && entry->type == type; });
    };
    const float buttonY = s.landscape ? 70 - s.height : s.bottom / 2 + 100 - s.height;
    // Whether the two buttons are enabled is settled here and not updated as rows go. The handlers
    // therefore check again for open entries before they send.
    sendAllButton = addButton(kRedButton, "common_button_send_all", 297, buttonY, hasType("SEND"));
    if (sendAllButton) sendAllButton->onClick = [this](loom::Ref*) { onSendGiftAllHandler(); };
    acceptAllButton = addButton(kBlueButton, "common_button_accept_all", 475, buttonY, hasType("GIFT"));
    if (acceptAllButton) acceptAllButton->onClick = [this](loom::Ref*) { onAcceptAllHandler(); };
}

// Tags are not renumbered after a removal, so the rows are counted by trying each tag ever given
// out. Without a list the count is 0.
int InboxContent::rowsLeft() const {
    int left = 0;
    for (int tag = 1; list && tag <= inboxRowCount(); ++tag)
        if (list->getChildByTag(tag)) ++left;
    return left;
}

void InboxContent::onRemoveItem(int tag) {
    if (!list) return;
    auto* row = list->getChildByTag<InboxListItem>(tag);
    if (!row) return;
    // Holds the page until the handler returns, even if removing the row lets go of the last other
    // reference to it.
    loom::RefPtr<InboxContent> keep(this);
    list->removeChild(row, true);
    const int left = rowsLeft();
    list->setInnerContainerSize(loom::Size2(static_cast<float>(InboxLayout::kListWidth),
                                            static_cast<float>(InboxLayout::kRowHeight * left)));
    // Closes the gap without changing tags. Removing tag 2 of 4 leaves tags 1, 3 and 4: left is 3,
    // they take places 0, 1 and 2, and before ends at 1, the place of the row that moved up into
    // the gap.
    int placed = 0;
    int before = 0;
    for (int t = 1; t <= inboxRowCount(); ++t) {
        loom::Node* kept = list->getChildByTag(t);
        if (!kept) continue;
        if (t < tag) ++before;
        kept->setPositionY(static_cast<float>(InboxLayout::rowTop(inboxListHeight, left, placed)));
        ++placed;
    }
    if (left == 0) {
        // The last row is gone, so the list and its two buttons have to go before the invite view
        // is put in the same node.
        clearView();
        createInvite();
        return;
    }
    // Scrolls by the number of rows left above the removed one, so the list stays near where the
    // player tapped.
    list->setMoveTo(before, 0);
}

std::vector<std::shared_ptr<InboxInfo>> InboxContent::openEntries() const {
    // An entry answered one by one is out of the bulk answer: taken by the server, its row is gone;
    // still on its way, its row waits.
    std::vector<std::shared_ptr<InboxInfo>> open;
    for (int tag = 1; list && tag <= inboxRowCount(); ++tag) {
        auto* row = list->getChildByTag<InboxListItem>(tag);
        if (row && !row->isAnswered()) open.push_back(rowEntries[tag - 1]);
    }
    return open;
}

// The drawer closes even when no entry is open any more; only the command is left out then. Two
// open entries with friendIdx 7 and 9 go out as one command with "7,9".
void InboxContent::onSendGiftAllHandler() {
    if (!beginBulkAction()) return;
    const GiftIdList lists = GiftIdList::ofType(openEntries(), "SEND");
    if (!lists.isEmpty()) FacebookUtil::getInstance()->fbSendGiftAll(lists.indexes, lists.snsIds);
    closeDrawer();
}

// Works as onSendGiftAllHandler does, for the "GIFT" entries.
void InboxContent::onAcceptAllHandler() {
    if (!beginBulkAction()) return;
    const GiftIdList lists = GiftIdList::ofType(openEntries(), "GIFT");
    if (!lists.isEmpty()) FacebookUtil::getInstance()->fbReceiveGiftAll(lists.indexes, lists.snsIds);
    closeDrawer();
}

// ----------------------------------------------------------------------------------- send

void InboxContent::createSend() {
    const Screen s = screen();
    // Kept for onSendAllHandler, which finds friends by position: the cell with tag 3 stands for
    // sendFriends[2]. The list must not be reordered while the grid is shown.
    sendFriends = UserInfo::getInstance()->getSendBrushList();
    const int count = static_cast<int>(sendFriends.size());
    if (count == 0) {
        createInvite();
        return;
    }
    // In portrait with height 1000 and bottom 40, the panel is 1000 - 40 - 220 = 740 high and sits
    // at y 20 - 500 - 43 = -523.
    const float panelHeight = s.height - s.bottom - (s.landscape ? 190 : 220);
    addPanel(kPanelWidth, panelHeight,
             loom::Vec2(kPanelX, s.bottom / 2 - s.height / 2 - (s.landscape ? 58 : 43)));

    const int listHeight =
        InboxLayout::sendListHeight(static_cast<int>(s.height), static_cast<int>(s.bottom), s.landscape);
    list = ListScrollView::create(InboxLayout::kListWidth, listHeight, InboxLayout::kCellSize, count,
                                  loom::ScrollView::Direction::Vertical, InboxLayout::kCellsPerLine, 0);
    if (!list) return;
    for (int i = 0; i < count; ++i) {
        SendItemInfo info;
        // The same limit as in onCheckBoxHandler, so the grid opens with no more cells marked than
        // the check-all box could mark.
        info.selected = i < kMaxSelected;
        info.snsId = sendFriends[i].B;
        info.friendIdx = sendFriends[i].A;
        info.name = sendFriends[i].C;
        info.index = i + 1;
        SendListItem* cell = SendListItem::create(info);
        if (!cell) continue;
        cell->setAnchorPoint(loom::Vec2(0, 1));
        cell->setPosition(static_cast<float>(InboxLayout::cellX(i)),
                          static_cast<float>(InboxLayout::cellTop(listHeight, count, i)));
        list->addChild(cell, 1, info.index);
    }
    list->setPosition(158, s.bottom / 2 - s.height + (s.landscape ? 158 : 188));
    listNode->addChild(list.get());

    if (TextBox* checkAll = TextBox::create(250, 50, "popup_txt_005", 20, TEXT_MIDDLE_LEFT)) {
        // A box from an earlier visit to this tab would otherwise still change the selection of
        // the new list through this page.
        if (checkAllBox) checkAllBox->onChange = nullptr;
        checkAllBox = CustomCheckBox::create(SendListItem::kCheckBackground, SendListItem::kCheckMark);
        if (checkAllBox) {
            checkAllBox->onChange = [this](bool checked) { onCheckBoxHandler(checked); };
            checkAll->addIcon(checkAllBox.get(), 10, true);
        }
        checkAll->setCode("common_txt_check_all");
        checkAll->setPosition(290, s.bottom - s.height + (s.landscape ? 130 : 160));
        listNode->addChild(checkAll, 1);
    }
    sendAllButton = addButton(kRedButton, "common_button_send_all", 383,
                              s.bottom - s.height + (s.landscape ? 80 : 110), true);
    if (sendAllButton) sendAllButton->onClick = [this](loom::Ref*) { onSendAllHandler(); };
}

void InboxContent::onCheckBoxHandler(bool checked) {
    if (list) list->setAllSelected(checked, kMaxSelected);
}

void InboxContent::onSendAllHandler() {
    if (!beginBulkAction()) return;
    // Without a list there are no tags, so nothing is sent and the drawer just closes.
    const std::vector<int> tags = list ? list->getSelectedList() : std::vector<int>();
    const GiftIdList lists = GiftIdList::ofTags(sendFriends, tags);
    if (!lists.isEmpty()) FacebookUtil::getInstance()->fbSendGiftAll(lists.indexes, lists.snsIds);
    closeDrawer();
}

// --------------------------------------------------------------------------------- invite

void InboxContent::createInvite() {
    // Reached from an inbox reply without entries, from an empty friend list and from the removal
    // of the last row; in each case listNode has been emptied before. In portrait with height 1000
    // and bottom 40, the panel is 660 high at y 20 - 500 - 5 = -485.
    const Screen s = screen();
    const float panelHeight = s.landscape ? s.height - 270 : s.height - s.bottom - 300;
    const loom::Vec2 panelAt = s.landscape ? loom::Vec2(kPanelX, -s.height / 2 - 20)
                                           : loom::Vec2(kPanelX, s.bottom / 2 - s.height / 2 - 5);
    addPanel(kPanelWidth, panelHeight, panelAt);
    if (TextBox* message = TextBox::create(400, 300, "popup_txt_005", 28, TEXT_CENTER)) {
        message->setCode("popup_msg_no_facebook_friends");
        message->setPosition(panelAt);
        listNode->addChild(message, 1);
    }
    inviteButton = addButton(kRedButton, "common_button_invite", kInviteButtonX,
                             s.landscape ? 70 - s.height : s.bottom + 100 - s.height, true);
    if (inviteButton) inviteButton->onClick = [this](loom::Ref*) { onInviteAllHandler(); };
    // Only portrait shows the intro picture; in landscape the view is complete here.
    if (s.landscape) return;
    auto* shape = loom::NineSliceSprite::create(kPanel, loom::Rect(20, 20, 60, 60));
    loom::ClippingNode* clip = shape ? loom::ClippingNode::create(shape) : nullptr;
    loom::Sprite* intro = ImageManager::getSprite(kIntroPicture);
    if (!clip || !intro) return;
    // The stencil uses the panel's picture, insets, size and position, so the intro picture is cut
    // off exactly at the panel's outline. A change to the panel's size or place has to reach the
    // clip as well.
    shape->setContentSize(loom::Size2(kPanelWidth, panelHeight));
    clip->setAlphaThreshold(0.05f);
    clip->setPosition(panelAt);
    CommonUtil::scaleImage(intro, 212, 356);
    // Measured from the clip, which already sits at panelAt. With height 1000 and bottom 40 this
    // is 40 - 500 + 180 = -280.
    intro->setPosition(0, s.bottom - s.height / 2 + 180);
    clip->addChild(intro);
    listNode->addChild(clip, 1);
}

void InboxContent::onInviteAllHandler() {
    if (!beginBulkAction()) return;
    FacebookUtil::getInstance()->fbInviteRequest();
    closeDrawer();
}

// -------------------------------------------------------------------------------- helpers

SpriteButton* InboxContent::addButton(const char* picture, const char* textKey, float x, float y,
                                      bool enabled) {
    // Null when the button cannot be made, so callers test the result before they set onClick. The
    // button goes into listNode and is removed with the view by clearView.
    SpriteButton* button = SpriteButton::create(ImageManager::getSprite(picture), enabled);
    if (!button) return nullptr;
    button->setTextBox("popup_txt_003", 28, textKey, 2, 0, 2);
    button->setPosition(x, y);
    listNode->addChild(button, 1);
    return button;
}

void InboxContent::addPanel(float width, float height, const loom::Vec2& at) {
    auto* panel = loom::NineSliceSprite::create(kPanel, loom::Rect(20, 20, 60, 60));
    if (!panel) return;
    panel->setContentSize(loom::Size2(width, height));
    panel->setPosition(at);
    listNode->addChild(panel);
}

// One flag serves sending, accepting and inviting, so after one of them the others are refused
// too. It is not cleared here, which makes a second tap harmless while the drawer is closing.
bool InboxContent::beginBulkAction() {
    if (bulkActionSent) return false;
    bulkActionSent = true;
    return true;
}

// The bulk handlers call this as their last step, because whoever hears the event may take the
// page down.
void InboxContent::closeDrawer() {
    // The drawer may drop this page at once while the tapped button is still handling the tap:
    // the page lives on until the frame ends.
    retain();
    autorelease();
    loom::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kCloseEvent, nullptr);
}
