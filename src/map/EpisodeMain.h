#pragma once

#include <string>
#include <vector>

// The episode map. For now only its mailbox: what the player-state replies leave for the map's
// popup sequence to show when the map next opens (the daily stamp, the welcome-back gift, the
// operator gifts). The map scene itself comes with its own screens and keeps these members.
class EpisodeMain {
public:
    // A player-state reply said the daily stamp is due; the map clears it once shown.
    static bool m_DailyGift;
    // The full player state said a welcome-back gift waits; the map clears it once shown.
    static bool m_WelcomeBackGift;
    // Operator gift numbers still to show, oldest first.
    static std::vector<std::string> m_AdminGiftList;
};
