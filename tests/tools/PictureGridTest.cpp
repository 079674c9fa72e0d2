/*
 * Checks two jobs of the picture grid: cutting a square picture into four quadrants, called steps,
 * and sampling drawn art down or up to a given side. Pictures are strings with one character per
 * cell, row by row, so expected results can be read as small drawings.
 */
#include "lib/PictureGrid.h"

#include <gtest/gtest.h>

#include <string>

using gkt::PictureGrid;

namespace {

TEST(PictureGridCutting, QuadrantsFollowTheGameOrder) {
    // A 4 x 4 picture whose cells are their own letters.
    const std::string picture = "abcdefghijklmnop";
    struct Case {
        int step;
        const char* cells;
    } cases[] = {{1, "abef"}, {2, "cdgh"}, {3, "ijmn"}, {4, "klop"}};
    for (const auto& c : cases) EXPECT_EQ(PictureGrid::quadrant(picture, 4, c.step), c.cells) << c.step;
}

TEST(PictureGridCutting, LocalIndexMapsIntoThePicture) {
    struct Case {
        // Side 10 has quadrants 5 wide. Local 24 is row 4, column 4; step 4 adds 5 to both, giving
        // row 9, column 9, so index 99. With side 6, step 2, local 4 is row 1, column 1, moved to
        // column 4: 1 * 6 + 4 = 10.
        int side, step, local, index;
    } cases[] = {{10, 1, 0, 0}, {10, 2, 0, 5}, {10, 3, 0, 50}, {10, 4, 24, 99}, {10, 1, 18, 33}, {6, 2, 4, 10}};
    for (const auto& c : cases)
        EXPECT_EQ(PictureGrid::pictureIndex(c.side, c.step, c.local), c.index) << c.side << "/" << c.step;
}

TEST(PictureGridCutting, WithQuadrantWritesOnlyThatStep) {
    const std::string picture(16, '0');
    // Step 4 is the bottom right quadrant, so only indexes 10, 11, 14 and 15 change.
    EXPECT_EQ(PictureGrid::withQuadrant(picture, 4, 4, "1111"), "0000000000110011");
}

TEST(PictureGridSampling, PixelArtScalesToTheStageSide) {
    const auto art = PictureGrid::fromArtRows({"##..", "##..", "....", "...."});
    // At side 2 each cell covers 2 x 2 art pixels, and only the top left block is inked.
    EXPECT_EQ(PictureGrid::fromCoverage(art, 2, 0.5f, 1.0f), "1000");
    EXPECT_EQ(PictureGrid::fromCoverage(art, 4, 0.5f, 1.0f), "1100110000000000");
}

TEST(PictureGridSampling, NarrowArtIsCentredNotStretched) {
    // One column of ink, far narrower than any stretch allows: it stays one column wide.
    const auto art = PictureGrid::fromArtRows({"#", "#", "#", "#"});
    const std::string cells = PictureGrid::fromCoverage(art, 5, 0.5f, 1.0f);
    EXPECT_EQ(cells, "00100"
                     "00100"
                     "00100"
                     "00100"
                     "00100");
}

TEST(PictureGridSampling, EmptyArtGivesAnEmptyPicture) {
    EXPECT_EQ(PictureGrid::fromCoverage(gkt::Coverage{}, 3, 0.5f, 1.0f), std::string(9, '0'));
}

}  // namespace
