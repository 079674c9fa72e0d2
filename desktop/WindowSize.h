#pragma once

// The size of the host's window. By default it is phone-like, 640 x 1136 in portrait (1136 x 640
// with --landscape), made smaller with its shape kept when the screen has no room for it; a size
// asked with --size is taken as it is (turned to landscape when asked). Used by the host's main.
struct WindowSize {
    static constexpr int kPhoneShort = 640;
    static constexpr int kPhoneLong = 1136;
    // Room left on the screen for the window's title bar and border.
    static constexpr int kFrameRoom = 64;

    int width = 0;
    int height = 0;

    // `askedWidth` x `askedHeight` from --size (0 x 0: none); the screen's usable area, 0 x 0
    // when it is not known.
    static WindowSize choose(int askedWidth, int askedHeight, bool landscape, int screenWidth,
                             int screenHeight);
};
