#pragma once

// The kind of the seasonal offer the server grants (UserInfo::offerType, sent with a purchase as
// its offer type). Each running kind has its own popup art.
enum OfferType {
    OFFER_NONE = 0,
    OFFER_BLACK_FRIDAY = 1,
    OFFER_CHRISTMAS = 2,
    OFFER_EASTER = 4,
};
