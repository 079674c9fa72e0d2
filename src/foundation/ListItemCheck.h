#pragma once

class ListViewItem;

// What a list row sends with "check_list_item". The tag comes first, so a listener that reads the
// data as a pointer to the row's tag still finds it; the row itself lets a list obey only the rows
// it holds when several lists are on screen. Valid only while the event is being dispatched.
struct ListItemCheck {
    int tag;
    ListViewItem* item;
};
