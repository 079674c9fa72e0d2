/*
 * Answers the seasonal popups' questions from plain values and the catalogue, keeping no state of
 * its own.
 */
#include "shop/SeasonOfferRules.h"

#include "core/PaymentConfig.h"
#include "foundation/StringUtil.h"

namespace {

struct GoldPile {
    int below;
    const char* picture;
};

// Must stay in ascending order, because goldPicture takes the first entry whose limit is above the
// amount.
const GoldPile kPiles[] = {
    {200, "images/common/icon/icon_gold1.png"},  {500, "images/common/icon/icon_gold2.png"},
    {1000, "images/common/icon/icon_gold3.png"}, {2000, "images/common/icon/icon_gold4.png"},
    {4000, "images/common/icon/icon_gold5.png"},
};
const char* const kBiggestPile = "images/common/icon/icon_gold6.png";

}  // namespace

std::string SeasonOfferRules::goldPicture(int amount) {
    for (const GoldPile& pile : kPiles)
        if (amount < pile.below) return pile.picture;
    // Limits are exclusive: 199 gives the first pile, 200 the second, and 4000 or more ends up
    // here.
    return kBiggestPile;
}

std::string SeasonOfferRules::timeText(int secondsLeft) {
    return StringUtil::getSecondToTimeString(secondsLeft, true, false);
}

bool SeasonOfferRules::hasEnded(int secondsLeft) {
    // Zero and negative values count as ended; 1 is the last value that still runs.
    return secondsLeft < 1;
}

bool SeasonOfferRules::maySell(const std::string& productKey) {
    return !productKey.empty() && !PaymentConfig::getOfferPaymentList().empty();
}
