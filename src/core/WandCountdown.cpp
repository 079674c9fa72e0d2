/*
 * Sorts the player's wand state into unlimited, full or refilling, and builds the timer text from
 * that kind. Membership is tested first, so it hides the refill.
 */
#include "core/WandCountdown.h"

#include "core/UserInfo.h"
#include "foundation/LanguageManager.h"
#include "foundation/StringUtil.h"

WandCountdown::Kind WandCountdown::kindFor(const UserInfo& user) {
    if (user.membershipType >= 1) return Kind::Unlimited;
    return user.brush == user.brushMax ? Kind::Full : Kind::Refilling;
}

std::string WandCountdown::timerText(const UserInfo& user) {
    switch (kindFor(user)) {
        case Kind::Unlimited:
            return StringUtil::getUnlimitedTimeString(user.membershipLeftSeconds);
        case Kind::Refilling:
            // With brushTime at 600, the text is made from 1800 - 600 = 1200 seconds.
            return StringUtil::getSecondToTimeString(UserInfo::kBrushRefillSeconds - user.brushTime, true,
                                                     false);
        case Kind::Full:
        default:
            return LanguageManager::getInstace()->getText("common_txt_full");
    }
}

bool WandCountdown::wandRegenerated(const UserInfo& user) {
    return user.brushTime >= UserInfo::kBrushRefillSeconds;
}
