#pragma once

// How far a popup's art shrinks to stay clear of the screen edges on small screens: the art must
// fit 590 points across the short side and 1050 along the long one, less its offset below the
// centre. Used by BasePopup when it enters the scene and after a screen-size change.
class PopupFit {
public:
    static constexpr float kShortSide = 590.0f;
    static constexpr float kLongSide = 1050.0f;

    // The scale that fits a popup of width x height; 1 or more means it fits as it is. A popup
    // without a size is left alone.
    static float scaleFor(float width, float height, int contentOffsetY, bool landscape);
    // The offset once the art is shrunk by that scale (whole points, towards zero).
    static int shrunkOffset(float scale, int contentOffsetY);
};
