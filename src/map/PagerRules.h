#pragma once

// Which of the map's two page buttons take taps and which episode each loads. Pure over the
// player's current episode (and whether there is a record of it), read by PagerPanel.
class PagerRules {
public:
    static constexpr int kFirstEpisode = 1;

    // Without a record of the current episode both buttons keep what they had.
    static bool leftEnabled(bool hasEpisode, int episode) { return hasEpisode && episode > kFirstEpisode; }
    static bool rightEnabled(bool hasEpisode, bool nextEpisodeOpen) { return hasEpisode && nextEpisodeOpen; }
    // The episode the left button loads: the one before, never below the first.
    static int leftTarget(bool hasEpisode, int episode);
    // The episode the right button loads: the one after, or the first without a record.
    static int rightTarget(bool hasEpisode, int episode);
};
