#pragma once

// One of the player's item slots (potion, brooms, stone, random view, the jigsaw-piece gift):
// how many are held and whether the item is unlocked. Held by `UserInfo::items`.
struct ItemInfo {
    int count = 0;
    bool unlock = false;
};
