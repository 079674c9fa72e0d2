#pragma once

namespace gkserver {

// One of the eleven item slots the game knows (1..5 in-stage items, 10 the jigsaw-piece gift).
struct ItemSlot {
    int count = 0;
    bool unlocked = false;

    bool operator==(const ItemSlot& other) const { return count == other.count && unlocked == other.unlocked; }
};

}  // namespace gkserver
