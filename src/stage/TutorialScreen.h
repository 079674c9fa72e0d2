#pragma once

// The screen a tutorial page is laid out for: its content size, the three insets, whether it lies
// wide, and whether the stage keeps room for the bottom banner. The tutorial scripts build their
// pages from it, so that the page tables are tested for any screen without changing the game's
// configuration.
struct TutorialScreen {
    int width = 0;
    int height = 0;
    int sideInset = 0;
    int topInset = 0;
    int bottomInset = 0;
    bool landscape = false;
    bool bottomBanner = false;

    // The screen the game runs on now.
    static TutorialScreen current();
};
