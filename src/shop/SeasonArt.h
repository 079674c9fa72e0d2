#pragma once

#include <string>

// The art set of one seasonal offer popup: its pictures and where the shared elements stand. The
// three seasonal popups share one design and differ only in this.
struct SeasonArt {
    struct Point {
        int x = 0;
        int y = 0;
    };

    std::string background;
    Point backgroundAt;
    Point closeAt;
    std::string mascot;
    Point mascotAt;
    Point timeAt;
    // Only the Black Friday set draws its countdown white with a black outline.
    bool outlinedTime = false;
    Point amountAt;
    Point bonusAt;
    Point plusAt;
    Point buyAt;

    static const SeasonArt& blackFriday();
    static const SeasonArt& easter();
    static const SeasonArt& christmas();
    // The set of an offer kind; null for a kind that has no popup.
    static const SeasonArt* forOffer(int offerType);
};
