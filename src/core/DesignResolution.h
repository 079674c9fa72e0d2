#pragma once

// The design area the game lays its screens out in, worked out from the window's frame size: the
// 640 x 1100 base widened along one axis to the screen's aspect, so that the whole area fills the
// screen with no border. The application object applies it at launch and after every size change.
class DesignResolution {
public:
    static constexpr float kShortSide = 640;
    static constexpr float kLongSide = 1100;

    // The largest design side taken; a frame whose aspect would go past it is refused.
    static constexpr float kLargestSide = 1000000;

    // False, leaving `out` as it was, for a frame without an area (a side of 0 or less, or not a
    // finite number) or of an aspect no screen has.
    static bool forFrame(float frameWidth, float frameHeight, DesignResolution* out);

    // Keeps its fractions: a 720 x 1280 frame gives 640 x 1137.78.
    float designWidth = kShortSide;
    float designHeight = kLongSide;
    // The design size truncated to whole points, as the screens use it.
    int contentWidth = static_cast<int>(kShortSide);
    int contentHeight = static_cast<int>(kLongSide);
    bool landscape = false;
};
