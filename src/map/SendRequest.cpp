/*
 * Fills the friend grid from a list of askable friends copied when collectFriends runs, and sends
 * one request for those still selected. Cells and tags refer to places in that copy, so it must
 * not change while the grid is shown.
 */
#include "map/SendRequest.h"

#include <new>

#include "core/FacebookUtil.h"
#include "core/UserInfo.h"
#include "map/AskFriendsRules.h"
#include "map/SendItemInfo.h"
#include "map/SendListItem.h"

SendRequest* SendRequest::create() {
    auto* popup = new (std::nothrow) SendRequest();
    return loom::finishCreate(popup, popup && popup->initWithFrame());
}

void SendRequest::collectFriends() {
    askableFriends = UserInfo::getInstance()->getAskForBrushList();
}

ListViewItem* SendRequest::makeCell(int index) {
    // The same friend cell as the drawer's send-wands grid.
    const FriendInfo& friendInfo = askableFriends[index];
    SendItemInfo info;
    info.selected = index < AskFriendsRules::kMaxSelected;
    info.snsId = friendInfo.B;
    info.friendIdx = friendInfo.A;
    info.name = friendInfo.C;
    info.index = index + 1;
    return SendListItem::create(info);
}

void SendRequest::onSendRequest() {
    if (!beginSend()) return;
    // Has to come before onClose, since the selection is read from the grid's cells.
    askSelectedFriends();
    result = Result();
    onClose();
}

void SendRequest::askSelectedFriends() {
    ListScrollView* grid = getFriendGrid();
    if (!grid) return;
    const std::vector<int> tags = grid->getSelectedList();
    const AskFriendsRules::AskLists lists = AskFriendsRules::listsForTags(tags, askableFriends);
    // With nobody selected, no request goes out and nobody is marked as asked, yet the popup still
    // closes.
    if (lists.friendIdxList.empty() || lists.snsIdList.empty()) return;
    FacebookUtil::getInstance()->fbHelpRequest(lists.friendIdxList, lists.snsIdList);
    UserInfo* user = UserInfo::getInstance();
    // Built from the same tags as the request, so the friends marked are the ones selected. It
    // doesn't wait for an answer.
    user->noAskFriends =
        AskFriendsRules::markAsked(user->noAskFriends, AskFriendsRules::friendsForTags(tags, askableFriends));
}
