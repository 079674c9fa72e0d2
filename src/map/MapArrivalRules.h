#pragma once

#include <string>
#include <vector>

// What the map decides when it has finished opening, apart from any node: which game tutorial
// pages to show, how long to wait before the popups, and whether a new player is offered the
// language choice. Used by EpisodeMain on arrival.
class MapArrivalRules {
public:
    static constexpr float kAfterFirstClearDelay = 1.5f;
    static constexpr float kPopupDelay = 0.2f;

    // Page 1 for a new player, 3 after the first clear of stage 1, 4 after a fresh clear from stage
    // 10 on while the jigsaw gift waits; none otherwise.
    static std::vector<int> tutorialPages(int bestStage, int updateStage, bool puzzleGiftUnclaimed);
    // A fresh clear gives its pot's flash time before the first popup.
    static float popupDelay(int updateStage);
    // Only a new player who has cleared nothing is offered the language choice on arrival...
    static bool isLanguageChoiceDue(int bestStage, bool isNewUser);
    // ...and only when the device's language (its first two letters, any case) is not the game's.
    static bool differsFromDevice(const std::string& deviceLanguage, const std::string& currentCode);
};
