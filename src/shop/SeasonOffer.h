#pragma once

class BasePopup;

// Opens the seasonal offer that runs now: the popup of UserInfo::offerType, only while the
// catalogue has a pack for it. The map's offer button calls open; the map's opening sequence
// calls create to set its own close callback.
class SeasonOffer {
public:
    // The popup of the running offer, or null when no offer runs or its kind has no popup.
    static BasePopup* create();
    // Shows the running offer's popup; false when there is none.
    static bool open();
};
