#pragma once

// The navigation drawer's arithmetic: where it rests open and closed, whether a tab request opens
// or closes it, how wide the inbox badge is. Pure over the content width W and the side inset S,
// read by NavigatePanel.
class NavigateRules {
public:
    static constexpr int kClosedOffset = 90;
    static constexpr int kOpenOffset = 640;
    // A drawer left of this offset from the right edge counts as open for touches.
    static constexpr int kOpenTouchOffset = 630;
    // A drawer right of this offset when its slide ends has closed.
    static constexpr int kClosedEndOffset = 100;
    static constexpr float kSlideTime = 0.3f;
    static constexpr int kBadgeHeight = 29;

    static int closedX(int width, int side) { return width - side - kClosedOffset; }
    static int openX(int width, int side) { return width - side - kOpenOffset; }
    // Whether the drawer is open after a request for tab `tab` (0 closes) while `currentTab` shows.
    static bool openAfter(int tab, int currentTab, bool isOpen);
    // The badge width for n inbox entries; 0 for no badge.
    static int badgeWidth(int entries);
};
