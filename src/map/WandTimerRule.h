#pragma once

#include <string>

// What the wand counter shows beside the wand count: the unlimited membership's time left, the
// "full" text, or the time until the next wand. Pure over the player's figures, so the panel and
// its tests read the same rule; UserPanel applies it when the counter is built, twice a second and
// whenever the player state changes.
class WandTimerRule {
public:
    static constexpr const char* kFullKey = "common_txt_full";
    static constexpr int kRefillSeconds = 1800;

    struct Figures {
        int membershipType = 0;
        int membershipLeftSeconds = 0;
        int brush = 0;
        int brushMax = 0;
        int brushTime = -1;
    };

    struct View {
        // The unlimited icon replaces the wand count.
        bool unlimited = false;
        // The timer shows the text of kFullKey instead of a time.
        bool full = false;
        // The time text (empty when full).
        std::string timeText;
        // The counter keeps refreshing its timer.
        bool counting = false;
    };

    static View of(const Figures& figures);
    // Seconds until the next wand: never negative, never above a whole refill period.
    static int secondsToNextWand(int brushTime);
    // The figures of the player now.
    static Figures current();
};
