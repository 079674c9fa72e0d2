#include "map/OfferButtonLook.h"

bool OfferButtonLook::lookFor(int offerType, OfferButtonLook& look) {
    switch (offerType) {
        case kEaster:
            look = {"images/season/easter/btn.png",
                    0,
                    "images/season/easter/bg_time.png",
                    -44,
                    loom::Vec2(5, -48),
                    false};
            return true;
        case kBlackFriday:
            look = {"images/season/blackfriday/btn.png",
                    -20,
                    "images/season/blackfriday/bg_time.png",
                    -108,
                    loom::Vec2(5, -112),
                    true};
            return true;
        case kChristmas:
            // Christmas has no plate of its own; it borrows Easter's.
            look = {"images/season/christmas/btn.png",
                    -53,
                    "images/season/easter/bg_time.png",
                    -165,
                    loom::Vec2(5, -169),
                    false};
            return true;
        default:
            return false;
    }
}

bool OfferButtonLook::isOfferShown(int bestStage, int offerLeftSeconds) {
    return bestStage >= kFirstOfferStage && offerLeftSeconds >= 1;
}
