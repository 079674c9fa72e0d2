#pragma once

#include <functional>

#include "core/FriendInfo.h"

class ListViewItem;

// Where the friend cell of the ask-for-wands popup plugs in. The inbox's send view owns the real
// cell; until it is registered (or when it makes nothing) the popup falls back to AskFriendCell.
class SendRequestHooks {
public:
    // A cell for the friend at `index` (from 0) that starts selected when `selected`.
    using CellFactory = std::function<ListViewItem*(const FriendInfo& friendInfo, int index, bool selected)>;

    static CellFactory friendCell;

    static void clear();
};
