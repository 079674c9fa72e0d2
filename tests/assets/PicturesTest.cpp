#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "PackTestSupport.h"
#include "lib/PictureList.h"

namespace {

std::vector<gkt::PictureEntry> pictureList() {
    std::vector<gkt::PictureEntry> entries;
    std::string error;
    EXPECT_TRUE(gkt::loadPictureList(packtest::dataPath("pictures.tsv"), &entries, &error)) << error;
    return entries;
}

TEST(PackPictures, EveryListedPictureExistsAtItsSize) {
    const auto entries = pictureList();
    ASSERT_GT(entries.size(), 400u);
    for (const auto& entry : entries) {
        int width = 0, height = 0;
        ASSERT_TRUE(packtest::pictureSize(packtest::packPath(entry.path), &width, &height)) << entry.path;
        EXPECT_EQ(width, entry.width) << entry.path;
        EXPECT_EQ(height, entry.height) << entry.path;
        EXPECT_GE(width, 1) << entry.path;
    }
}

TEST(PackPictures, FrameSheetsHoldWholeFrames) {
    int sheets = 0;
    for (const auto& entry : pictureList()) {
        if (entry.kind != "sheet") continue;
        ++sheets;
        EXPECT_EQ(entry.width % entry.frameWidth, 0) << entry.path;
        EXPECT_EQ(entry.height % entry.frameHeight, 0) << entry.path;
        EXPECT_GE(entry.width / entry.frameWidth, 2) << entry.path << " should hold more than one frame";
    }
    EXPECT_GE(sheets, 11);
}

TEST(PackPictures, NineSlicePicturesAreLargerThanTheirCentres) {
    for (const auto& entry : pictureList()) {
        for (const auto& rect : entry.centreRects) {
            // Room for the centre and a cap as wide as the leading one on the far side.
            EXPECT_GE(entry.width, 2 * rect[0] + rect[2]) << entry.path;
            EXPECT_GE(entry.height, 2 * rect[1] + rect[3]) << entry.path;
        }
    }
}

TEST(PackPictures, DefaultPictureIsARealPicture) {
    int width = 0, height = 0;
    ASSERT_TRUE(packtest::pictureSize(packtest::packPath("images/common/default.png"), &width, &height));
    EXPECT_GE(width, 16);
    EXPECT_GE(height, 16);
}

struct Pixels {
    int width = 0, height = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> data{nullptr, stbi_image_free};
    unsigned char alpha(int x, int y) const { return at(x, y)[3]; }
    const unsigned char* at(int x, int y) const { return data.get() + (y * width + x) * 4; }
};

Pixels load(const std::string& relative) {
    Pixels pixels;
    int channels = 0;
    pixels.data.reset(stbi_load(packtest::packPath(relative).c_str(), &pixels.width, &pixels.height, &channels, 4));
    return pixels;
}

// Tabs and plates that the screens write a caption on (the drawer's Inbox / Send, World / Friends
// and Stages / Jigsaw tabs, the plate under "Artwork Completed!") leave their middle plain, so no
// symbol or word of their own shows through the caption.
TEST(PackPictures, PicturesUnderCaptionsHaveAPlainMiddle) {
    const char* const captioned[] = {
        "images/navigate/tab_inbox.png",    "images/navigate/tab_inbox_select.png",
        "images/navigate/tab_menu.png",     "images/navigate/tab_menu_select.png",
        "images/navigate/tab_rank_top.png", "images/navigate/tab_rank_top_select.png",
        "images/stage/img_complete.png",
    };
    for (const char* path : captioned) {
        const Pixels picture = load(path);
        ASSERT_TRUE(picture.data) << path;
        // Along the middle row, from a third to two thirds of the width, one colour (the fills
        // shade from top to bottom, not across).
        const int y = picture.height / 2;
        const unsigned char* first = picture.at(picture.width / 3, y);
        int mark = -1;
        for (int x = picture.width / 3; x < picture.width * 2 / 3 && mark < 0; ++x) {
            const unsigned char* p = picture.at(x, y);
            for (int c = 0; c < 4; ++c)
                if (std::abs(int(p[c]) - int(first[c])) > 8) mark = x;
        }
        EXPECT_LT(mark, 0) << path << " has a mark at " << mark << "," << y;
    }
}

// Each frame of an animated word holds the whole word, outline included: nothing reaches the
// frame's edges, where it would show in the neighbouring frame or be cut off.
TEST(PackPictures, AnimatedWordsStayInsideTheirFrames) {
    const std::string path = "images/stage/ani_completed.png";
    const auto entries = pictureList();
    const auto entry = std::find_if(entries.begin(), entries.end(), [&path](const auto& e) { return e.path == path; });
    ASSERT_NE(entry, entries.end());
    const int frameWidth = entry->frameWidth;
    const Pixels sheet = load(path);
    ASSERT_TRUE(sheet.data);
    ASSERT_GT(frameWidth, 0);
    ASSERT_EQ(sheet.width % frameWidth, 0);
    for (int left = 0; left < sheet.width; left += frameWidth) {
        int inked = 0;
        for (int y = 0; y < sheet.height; ++y)
            for (int x : {left, left + frameWidth - 1}) inked += sheet.alpha(x, y) > 0;
        EXPECT_EQ(inked, 0) << "the frame at x " << left << " is inked at its edges";
    }
}

// The four side masks of a piece must cover its cell, and a tab must fit its neighbour's hole.
TEST(PackPictures, JigsawSideMasksCoverTheCellAndInterlock) {
    struct Set {
        const char* folder;
        int size, cell;
    } sets[] = {{"images/puzzle/piece/", 210, 128}, {"images/stage/piece/", 84, 50}};
    for (const auto& set : sets) {
        const std::string base = set.folder;
        Pixels sides[4] = {load(base + "piece_blank_top.png"), load(base + "piece_blank_left.png"),
                           load(base + "piece_blank_right.png"), load(base + "piece_blank_bottom.png")};
        const int margin = (set.size - set.cell) / 2;
        for (const auto& side : sides) ASSERT_TRUE(side.data) << base;
        for (int y = margin + 1; y < margin + set.cell - 1; ++y)
            for (int x = margin + 1; x < margin + set.cell - 1; ++x) {
                int alpha = 0;
                for (const auto& side : sides) alpha = std::max<int>(alpha, side.alpha(x, y));
                ASSERT_GT(alpha, 128) << base << " leaves a hole at " << x << "," << y;
            }
        // Outside the cell only a tab is drawn: the flat top leaves the margin clear.
        EXPECT_EQ(sides[0].alpha(set.size / 2, margin / 2), 0) << base;
        const Pixels tab = load(base + "piece_out_top.png"), hole = load(base + "piece_in_bottom.png");
        EXPECT_GT(tab.alpha(set.size / 2, margin - 2), 128) << base << " tab should stick out";
        EXPECT_LT(hole.alpha(set.size / 2, margin + set.cell - 3), 128) << base << " hole should be cut in";
    }
}

}  // namespace
