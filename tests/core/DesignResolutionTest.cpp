/*
 * Checks how DesignResolution::forFrame turns a frame size into a design size, a whole-number
 * content size and a landscape flag. One table lists frames it accepts, the other frames it
 * refuses. A refusal returns false and must leave the caller's object as it was.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/DesignResolution.h"

namespace {

TEST(DesignResolution, TheBaseIsWidenedAlongOneAxisToTheScreensAspect) {
    struct Case {
        const char* name;
        float frameWidth, frameHeight;
        float designWidth, designHeight;
        int contentWidth, contentHeight;
        bool landscape;
    };
    // The base is 640 x 1100, a ratio of 1.71875. 720 x 1280 is taller (1.7778), so the width
    // stays 640 and the height grows to 1137.78; 1536 x 2048 is squatter, so the height stays 1100
    // and the width grows to 825. Content sizes drop the fraction, and a square frame does not
    // count as landscape.
    const Case cases[] = {
        {"720 x 1280 phone", 720, 1280, 640, 1137.78f, 640, 1137, false},
        {"1080 x 2340 tall phone", 1080, 2340, 640, 1386.67f, 640, 1386, false},
        {"1536 x 2048 tablet", 1536, 2048, 825, 1100, 825, 1100, false},
        {"1280 x 720 landscape", 1280, 720, 1137.78f, 640, 1137, 640, true},
        {"2048 x 1536 landscape tablet", 2048, 1536, 1100, 825, 1100, 825, true},
        {"exactly the base aspect", 1280, 2200, 640, 1100, 640, 1100, false},
        {"the base itself", 640, 1100, 640, 1100, 640, 1100, false},
        {"square frame", 1000, 1000, 1100, 1100, 1100, 1100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DesignResolution design;
        ASSERT_TRUE(DesignResolution::forFrame(c.frameWidth, c.frameHeight, &design));
        EXPECT_NEAR(design.designWidth, c.designWidth, 0.01);
        EXPECT_NEAR(design.designHeight, c.designHeight, 0.01);
        EXPECT_EQ(design.contentWidth, c.contentWidth);
        EXPECT_EQ(design.contentHeight, c.contentHeight);
        EXPECT_EQ(design.landscape, c.landscape);
    }
}

TEST(DesignResolution, AFrameWithoutAnAreaOrOfNoScreensAspectIsRefused) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The last two rows have positive, finite sides, but the widened design would not fit an int:
    // 1 x 1e9 gives a height of 640 * 1e9 = 6.4e11.
    const struct {
        const char* name;
        float width, height;
    } cases[] = {
        {"0 x 0", 0, 0},
        {"no width", 0, 1280},
        {"no height", 720, 0},
        {"negative", -720, 1280},
        {"not a number", nan, 1280},
        {"endless", 720, inf},
        {"a thread", 1e-30f, 1280},
        {"a wire", 1, 1e9f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DesignResolution design;
        // A marker value, so that a write made before the refusal shows up.
        design.contentWidth = 7;
        EXPECT_FALSE(DesignResolution::forFrame(c.width, c.height, &design));
        EXPECT_EQ(design.contentWidth, 7) << "left as it was";
    }
    EXPECT_FALSE(DesignResolution::forFrame(720, 1280, nullptr));
}

}  // namespace
