#pragma once

#include "engine/core/Types.h"

// Where each element of the episode map sits for a screen of content size W x H with the top,
// bottom and side insets T, B, S (integers; halves and sevenths truncated). Pure, so both
// orientations are checked without a screen; EpisodeMain places its elements with it on creation
// and after every size change.
class MapLayout {
public:
    static constexpr int kListHeight = 500;
    static constexpr int kPotSpacing = 250;
    static constexpr int kListEndMargin = 500;
    static constexpr int kFirstPotX = 375;
    static constexpr int kPotY = 120;
    static constexpr int kPortalY = 95;
    static constexpr int kPreviousPortalX = 125;

    struct Screen {
        int width = 0;
        int height = 0;
        int top = 0;
        int bottom = 0;
        int side = 0;
        bool landscape() const { return height < width; }
    };

    // The screen GameConfig describes now.
    static Screen current();

    static loom::Vec2 background(const Screen& s);
    static loom::Vec2 title(const Screen& s);
    static loom::Vec2 bookButton(const Screen& s);
    static loom::Vec2 offerPanel(const Screen& s);
    static loom::Vec2 pagerPanel(const Screen& s);
    static loom::Vec2 userPanel(const Screen& s);
    static loom::Vec2 optionPanel(const Screen& s);
    static loom::Vec2 stageList(const Screen& s);

    // Inside the list: pot i (0-based), the two portals, and the pots' total scrolled length.
    static loom::Vec2 pot(int index);
    static loom::Vec2 previousPortal();
    static loom::Vec2 nextPortal(int potCount);
    static int contentLength(int potCount);
};
