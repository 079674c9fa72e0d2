#pragma once

#include <string>

// What one friend cell of the send grid is built from. The inbox's send view and the
// ask-for-wands popup make one per friend; the cell copies what it keeps.
struct SendItemInfo {
    bool selected = false;
    std::string snsId;
    std::string friendIdx;
    std::string name;
    int index = 0;  // 1-based, the cell's place in the grid
};
