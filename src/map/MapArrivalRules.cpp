/*
 * Decides by plain comparisons, without any state of its own.
 */
#include "map/MapArrivalRules.h"

#include "foundation/StringUtil.h"

std::vector<int> MapArrivalRules::tutorialPages(int bestStage, int updateStage, bool puzzleGiftUnclaimed) {
    // The order matters: a player with no cleared stage gets page 1 whatever the other values say.
    if (bestStage == 0) return {1};
    if (updateStage == 1) return {3};
    if (puzzleGiftUnclaimed && updateStage >= 10) return {4};
    return {};
}

float MapArrivalRules::popupDelay(int updateStage) {
    return updateStage >= 1 ? kAfterFirstClearDelay : kPopupDelay;
}

bool MapArrivalRules::isLanguageChoiceDue(int bestStage, bool isNewUser) {
    return bestStage == 0 && isNewUser;
}

bool MapArrivalRules::differsFromDevice(const std::string& deviceLanguage, const std::string& currentCode) {
    // Only the device side is lowercased: "EN-us" becomes "en", so currentCode must already be
    // lowercase to match.
    return StringUtil::toLowerCase(deviceLanguage.substr(0, 2)) != currentCode;
}
