/*
 * Checks the choice of window size from the size asked for, the orientation and the screen, where
 * 0 means not asked or not known.
 */
#include <gtest/gtest.h>

#include "desktop/WindowSize.h"

namespace {

TEST(WindowSizeTest, PhoneLikeByDefaultSmallerOnASmallScreenAsAskedOtherwise) {
    // The default 640 x 1136 shrinks in proportion: at height 986 the width is 986 * 640 / 1136,
    // about 555. A size that was asked for is not fitted to the screen, and landscape swaps its
    // sides only when it is taller than wide.
    const struct {
        const char* name;
        int askedWidth, askedHeight;
        bool landscape;
        int screenWidth, screenHeight;
        int width, height;
    } cases[] = {
        {"a tall screen", 0, 0, false, 2560, 1440, 640, 1136},
        {"screen unknown", 0, 0, false, 0, 0, 640, 1136},
        {"a 1080 line screen", 0, 0, false, 1920, 1050, 555, 986},
        {"landscape", 0, 0, true, 1920, 1050, 1136, 640},
        {"landscape on a narrow screen", 0, 0, true, 1024, 768, 1024, 576},
        {"asked", 400, 700, false, 1920, 1050, 400, 700},
        {"asked larger than the screen", 1000, 2000, false, 1920, 1050, 1000, 2000},
        {"asked, turned to landscape", 400, 700, true, 1920, 1050, 700, 400},
        {"asked landscape already", 700, 400, true, 1920, 1050, 700, 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const WindowSize size =
            WindowSize::choose(c.askedWidth, c.askedHeight, c.landscape, c.screenWidth, c.screenHeight);
        EXPECT_EQ(size.width, c.width);
        EXPECT_EQ(size.height, c.height);
    }
}

}  // namespace
