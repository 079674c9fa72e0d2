#pragma once

#include "map/MapListInfo.h"

// What the drawer's episode list shows, apart from its nodes: each card's figures from the game
// configuration and the player's jigsaw records, the list height and each card's place. Read by
// NavigateContent and MapListItem.
class EpisodeListRules {
public:
    static constexpr int kCardHeight = 155;
    static constexpr int kListWidth = 470;
    // Three jigsaw sizes per jigsaw.
    static constexpr int kSizesPerJigsaw = 3;

    static MapListInfo infoFor(int episode);
    static int listHeight(int height, int bottom, bool landscape) {
        return landscape ? height - 100 : height - bottom - 123;
    }
    // The y of card e's top edge in the scrolled content: card 1 at the top.
    static int cardTop(int listHeight, int episodeCount, int episode);
    // An episode the player has not opened yet.
    static bool isLocked(int episode);
    // The card of this episode may load its map.
    static bool opensEpisode(int episode);
};
