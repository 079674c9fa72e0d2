/*
 * Checks how popup art is scaled to a safe area of 590 by 1050 and how its vertical offset shrinks
 * along with it.
 */
#include <gtest/gtest.h>

#include "core/PopupFit.h"

namespace {

struct FitCase {
    const char* screen;
    float width, height;
    int offset;
    bool landscape;
    float scale;
    int shrunkOffset;  // only read when the scale is below 1
};

// The scale is the smaller of the two side ratios, with the offset first taken off the vertical
// room. For 640 by 1100 at offset 50 that is min(590 / 640, 1000 / 1100) = 0.909, and the offset
// becomes 45.45, cut to 45.
TEST(PopupFit, ScaleKeepsTheArtInsideTheSafeArea) {
    const FitCase cases[] = {
        {"phone portrait, full-screen art", 640, 1137, 0, false, 590.0f / 640, 0},
        {"phone landscape, full-screen art", 1137, 640, 0, true, 590.0f / 640, 0},
        {"tall portrait art, the long side decides", 500, 1200, 0, false, 1050.0f / 1200, 0},
        {"offset takes room from the long side", 640, 1100, 50, false, 1000.0f / 1100, 45},
        {"landscape offset takes room from the short side", 1000, 600, 40, true, 550.0f / 600, 36},
        {"negative offset gives room", 600, 1100, -50, false, 590.0f / 600, -49},
        {"notice card fits as it is", 619, 480, 60, false, 590.0f / 619, 57},
        {"small card grows rather than shrinks", 400, 300, 0, false, 590.0f / 400, 0},
        {"exactly the safe area", 590, 1050, 0, false, 1.0f, 0},
        {"landscape card", 581, 444, 100, true, 490.0f / 444, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        const float scale = PopupFit::scaleFor(c.width, c.height, c.offset, c.landscape);
        EXPECT_FLOAT_EQ(scale, c.scale);
        // Rows with a scale of 1 or more hold a placeholder 0, even where the offset is 100.
        if (scale < 1) {
            EXPECT_EQ(PopupFit::shrunkOffset(scale, c.offset), c.shrunkOffset);
        }
    }
}

// A zero or negative side gives scale 1 instead of a division by it.
TEST(PopupFit, ArtWithoutASizeIsLeftAlone) {
    const float sizes[][2] = {{0, 0}, {0, 500}, {500, 0}, {-10, 500}};
    for (const auto& size : sizes) EXPECT_FLOAT_EQ(PopupFit::scaleFor(size[0], size[1], 0, false), 1.0f);
}

// Half of -61 is -30.5 and must become -30; rounding down would give -31.
TEST(PopupFit, OffsetShrinksTowardsZero) {
    EXPECT_EQ(PopupFit::shrunkOffset(0.99f, 1), 0);
    EXPECT_EQ(PopupFit::shrunkOffset(0.5f, 61), 30);
    EXPECT_EQ(PopupFit::shrunkOffset(0.5f, -61), -30);
}

}  // namespace
