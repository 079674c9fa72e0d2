#pragma once

#include <string>
#include <vector>

// The episode map. For now only its mailbox: what the player-state replies leave for the map's
// popup sequence to show when the map next opens (the daily stamp, the welcome-back gift, the
// operator gifts), and what the stage result cards leave for it (the stage to open next, the
// first clear, pieces found, the episode completed). The map scene itself comes with its own
// screens and keeps these members.
class EpisodeMain {
public:
    // A player-state reply said the daily stamp is due; the map clears it once shown.
    static bool m_DailyGift;
    // The full player state said a welcome-back gift waits; the map clears it once shown.
    static bool m_WelcomeBackGift;
    // Operator gift numbers still to show, oldest first.
    static std::vector<std::string> m_AdminGiftList;
    // The stage the map opens by itself once it has arrived; 0 for none.
    static int m_NextStage;
    // The stage just cleared for the first time; the map makes its pot shine.
    static int m_UpdateStage;
    // Jigsaw pieces found on the jigsaw stage just cleared, for the user panel's animation.
    static int m_PieceCount;
    // The server (or, offline, the first clear of its last stage) says the episode is complete.
    static bool m_EpisodeCompleted;
};
