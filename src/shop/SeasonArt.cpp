/*
 * Keeps one fixed art set per seasonal popup and maps an offer kind to the matching set. Each set
 * is a function-local static, built on the first call and shared by later callers, who get a
 * reference or pointer they must not delete. The values are given by position, so they have to
 * stay in the field order of SeasonArt; two swapped points would still compile and only misplace
 * the pictures.
 */
#include "shop/SeasonArt.h"

#include "shop/OfferType.h"

const SeasonArt& SeasonArt::blackFriday() {
    static const SeasonArt art{"images/season/blackfriday/bg.png",
                               {73, 0},
                               {260, 81},
                               "images/season/blackfriday/avatar.png",
                               {-179, -79},
                               {92, 38},
                               true,
                               {-14, -130},
                               {161, -130},
                               {70, -126},
                               {72, -210}};
    return art;
}

const SeasonArt& SeasonArt::easter() {
    static const SeasonArt art{"images/season/easter/bg.png",
                               {71, 0},
                               {242, 120},
                               "images/season/easter/avatar.png",
                               {-182, -1},
                               {92, 91},
                               false,
                               {-14, -74},
                               {161, -74},
                               {70, -70},
                               {72, -160}};
    return art;
}

const SeasonArt& SeasonArt::christmas() {
    // Christmas uses Easter's close button and mascot points, but its countdown and pack row stand
    // 10 lower: the amount is at -84 against -74 and the buy button at -170 against -160.
    static const SeasonArt art{"images/season/christmas/bg.png",
                               {8, -8},
                               {242, 120},
                               "images/season/christmas/avatar.png",
                               {-182, -1},
                               {92, 81},
                               false,
                               {-14, -84},
                               {161, -84},
                               {70, -80},
                               {72, -170}};
    return art;
}

const SeasonArt* SeasonArt::forOffer(int offerType) {
    switch (offerType) {
        case OFFER_BLACK_FRIDAY:
            return &blackFriday();
        case OFFER_CHRISTMAS:
            return &christmas();
        case OFFER_EASTER:
            return &easter();
        // The kind is a plain int, so other values are possible and the caller has to test for
        // null.
        default:
            return nullptr;
    }
}
