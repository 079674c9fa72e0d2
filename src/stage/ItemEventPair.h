#pragma once

#include <string>

// The data of "item_use" (item kind, "1" free or "0") and "update_item_use" (column, row): two
// texts. The raiser owns it for the whole synchronous dispatch, as a value on its stack (or a
// member of a retained object) whose address is the event's data; listeners read it and never
// keep or free it.
struct ItemEventPair {
    std::string first;
    std::string second;
};
