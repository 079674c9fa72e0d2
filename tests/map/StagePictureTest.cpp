#include <gtest/gtest.h>

#include "map/StagePicture.h"

namespace {

TEST(StagePicture, ReadsThePictureOnlyFromAnObjectWithText) {
    struct DefinitionCase {
        const char* name;
        const char* definition;
        const char* colorInfo;
    };
    const DefinitionCase cases[] = {
        {"empty", "", ""},
        {"not JSON", "colorinfo=1111", ""},
        {"an array", "[\"1111\"]", ""},
        {"no picture", "{\"size\":2}", ""},
        {"a number for a picture", "{\"colorinfo\":1111}", ""},
        {"a picture", "{\"size\":2,\"colorinfo\":\"1001\"}", "1001"},
    };
    for (const DefinitionCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StagePicture::colorInfo(c.definition), c.colorInfo);
    }
}

TEST(StagePicture, DrawsEveryFilledCellFirstRowOnTop) {
    // 2 x 2: top-left and bottom-right filled.
    const std::vector<loom::Rect> squares = StagePicture::squares("1001");
    ASSERT_EQ(squares.size(), 2u);
    EXPECT_EQ(squares[0].origin, loom::Vec2(5, 15));
    EXPECT_EQ(squares[1].origin, loom::Vec2(15, 5));
    EXPECT_EQ(squares[0].size, loom::Size2(10, 10));
}

TEST(StagePicture, SideAndPlaceFollowTheTextLength) {
    struct SideCase {
        const char* name;
        std::string text;
        int side;
        std::size_t filled;
    };
    const SideCase cases[] = {
        {"a 10 x 10 picture", std::string(100, '1'), 10, 100},
        {"a 15 x 15 picture", std::string(225, '0') + "", 15, 0},
        // The fifth cell would sit on a third row below the 2 x 2 square.
        {"a length between squares", "11111", 2, 4},
        // Nine cells with the middle one filled, then six more.
        {"a 3 x 3 picture with a longer tail", "000010000111111", 3, 1},
        {"one cell", "1", 1, 1},
        {"nothing", "", 0, 0},
    };
    for (const SideCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StagePicture::side(c.text), c.side);
        EXPECT_EQ(StagePicture::squares(c.text).size(), c.filled);
        // Every square inside the picture's 10·side square.
        for (const loom::Rect& square : StagePicture::squares(c.text)) {
            EXPECT_GE(square.getMinX(), 0);
            EXPECT_GE(square.getMinY(), 0);
            EXPECT_LE(square.getMaxX(), 10 * c.side + 5);
            EXPECT_LE(square.getMaxY(), 10 * c.side + 5);
        }
    }
    // Always 60 points wide once scaled, its corner left of and above the pot's centre.
    EXPECT_FLOAT_EQ(StagePicture::scaleFor(10) * 10 * 10, 60);
    EXPECT_EQ(StagePicture::positionFor(10), loom::Vec2(-33, 62));
    EXPECT_FLOAT_EQ(StagePicture::scaleFor(15) * 10 * 15, 60);
}

}  // namespace
