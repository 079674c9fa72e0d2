#pragma once

class BasePopup;

// Opens the seasonal offer that runs now: the popup of UserInfo::offerType, only while the
// catalogue has a pack for it. The map's offer button calls open (or createFor with the kind it
// shows); the map's opening sequence calls create to set its own close callback.
class SeasonOffer {
public:
    // The popup of the running offer, or null when no offer runs or its kind has no popup.
    static BasePopup* create();
    // The popup of an offer kind, only while an offer runs; null for a kind without a popup.
    static BasePopup* createFor(int offerType);
    // Shows the running offer's popup; false when there is none.
    static bool open();
};
