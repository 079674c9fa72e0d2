#pragma once

#include "engine/core/Types.h"

// Where the gold shop puts things: the panel's size for the collapsed row of three packs and the
// expanded six, each card's place and scale, the mascot and the title bar around the panel, the
// two buttons in the screen's corners, and the eased resize between the two sizes. Pure
// arithmetic in whole points, so GoldBuyPopup and its tests share one account of the layout.
class GoldShopLayout {
public:
    static constexpr int kPanelWidth = 660;
    static constexpr int kPanelHeight = 325;
    static constexpr int kTallPanelHeight = 605;
    static constexpr int kWideRowWidth = 1300;
    static constexpr int kCardStep = 210;
    static constexpr int kRowStep = 282;
    static constexpr int kTopRowY = 139;
    static constexpr int kCornerMargin = 20;
    static constexpr int kAvatarBelowPanel = 146;
    static constexpr int kTitleAbovePanel = 48;
    static constexpr float kResizeSeconds = 0.6f;
    // A resize this close to its target is over.
    static constexpr int kSettleWindow = 4;

    struct PanelSize {
        int width;
        int height;
    };
    struct CardPlace {
        int x;
        int y;
        float scale;
    };

    static PanelSize panelSize(bool expanded, bool landscape, int screenWidth);
    // Card `index` (from 0) of `count` on a panel `panelWidth` wide. The collapsed row is not
    // centred on the number of packs: it always starts at -210.
    static CardPlace cardPlace(bool expanded, bool landscape, int panelWidth, int index, int count);
    // What a resize aims for: the panel's width in landscape, its height in portrait.
    static int resizeTarget(bool expanding, bool landscape, int screenWidth);
    static int avatarY(int panelHeight);
    static int titleBarY(int panelHeight);
    // The centre of a w x h element in the screen's top-right or bottom-right corner, counted
    // from the screen's centre.
    static loom::Vec2 topRightCorner(int screenWidth, int screenHeight, int width, int height);
    static loom::Vec2 bottomRightCorner(int screenWidth, int screenHeight, int width, int height);

    // The back-out ease of the resize at t = elapsed / duration - 1: 0 at t = -1, overshoots, and
    // comes back to 1 at t = 0.
    static float backOut(float t);
    // The eased offset from the start size reached after `elapsed` seconds.
    static int resizeOffset(int sizeDelta, float elapsed, float duration);
    // Within the settle window, or out of time: past its duration the ease grows without bound,
    // and a long frame could step over the window.
    static bool resizeEnds(int sizeDelta, int sizeOffset, float elapsed, float duration);
};
