#pragma once

#include <string>

// What a wand counter shows beside the wand count: the unlimited membership's time left, the
// "full" text, or the time until the next wand. Pure over the player's figures, so every counter
// and its tests read the same rule: the map's UserPanel and the popups' wand widget (BasePopup)
// apply it when the counter is built, twice a second and whenever the player state changes.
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
    // The timer's text in the current language: the time, or the text of kFullKey.
    static std::string timerText(const View& view);
    // Seconds until the next wand: never negative, never above a whole refill period.
    static int secondsToNextWand(int brushTime);
    // The refill clock has run a whole period: a wand has come back and the counter is built again.
    static bool wandCameBack(int brushTime) { return brushTime >= kRefillSeconds; }
    // The figures of the player now.
    static Figures current();
};
