#pragma once

#include <string>

// What one inbox row is built from: a friend's wand request ("SEND") or wand gift ("GIFT").
// The inbox view makes one per entry; the row copies what it keeps.
struct InboxListInfo {
    std::string snsId;
    std::string friendIdx;
    std::string type;
    std::string name;
    int index = 0;  // 1-based, the row's place in the list
};
