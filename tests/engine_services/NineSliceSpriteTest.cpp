/*
 * Checks how a picture is cut into nine pieces so that its corners keep their size while the
 * middle stretches. NineSliceLayout turns a picture size, a cap rectangle and a wanted size into a
 * source and a target rectangle per piece, and NineSliceSprite applies that to a texture or a
 * frame of a sheet. The cap rectangle marks the middle piece, and the borders are what is left
 * around it. Pieces run row by row from the top left, so 0, 4 and 8 are the top-left, middle and
 * bottom-right ones. Source y runs downwards and target y upwards.
 */
#include "EngineTestSupport.h"

namespace {

using loom::NineSliceLayout;
using loom::NineSliceSprite;
using loom::Rect;
using loom::Size2;
using loom::Vec2;

class NineSliceSpriteTest : public gktest::EngineTest {};

TEST_F(NineSliceSpriteTest, PiecesKeepCornersAndStretchTheMiddle) {
    struct Case {
        const char* name;
        Size2 picture;
        Rect caps;
        Size2 size;
        float columns[3];  // widths of the drawn columns, left to right
        float rows[3];     // heights of the drawn rows, top to bottom
        float sourceColumns[3];
        float sourceRows[3];
    };
    // In the first case the caps leave borders of 20 on every side of a 90 x 149 picture, so at
    // 180 x 70 the middle becomes 140 x 30. When the borders do not fit, they shrink in
    // proportion: 10 + 10 into a width of 10 gives 5 and 5, with no middle. Caps that reach past
    // the picture are cut at its edge: 30 + 50 in a picture of 40 leaves a middle of 10 and no
    // right border.
    const Case cases[] = {
        {"button stretched",
         Size2(90, 149),
         Rect(20, 20, 50, 109),
         Size2(180, 70),
         {20, 140, 20},
         {20, 30, 20},
         {20, 50, 20},
         {20, 109, 20}},
        {"shadow hole",
         Size2(50, 50),
         Rect(10, 10, 30, 30),
         Size2(80, 60),
         {10, 60, 10},
         {10, 40, 10},
         {10, 30, 10},
         {10, 30, 10}},
        {"too small: borders shrink",
         Size2(50, 50),
         Rect(10, 10, 30, 30),
         Size2(10, 5),
         {5, 0, 5},
         {2.5f, 0, 2.5f},
         {10, 30, 10},
         {10, 30, 10}},
        {"no centre column",
         Size2(3, 620),
         Rect(3, 20, 0, 580),
         Size2(3, 400),
         {3, 0, 0},
         {20, 360, 20},
         {3, 0, 0},
         {20, 580, 20}},
        {"zero caps: middle third",
         Size2(90, 60),
         Rect(),
         Size2(120, 60),
         {30, 60, 30},
         {20, 20, 20},
         {30, 30, 30},
         {20, 20, 20}},
        {"caps past the picture are clamped",
         Size2(40, 40),
         Rect(30, 30, 50, 50),
         Size2(40, 40),
         {30, 10, 0},
         {30, 10, 0},
         {30, 10, 0},
         {30, 10, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto pieces = NineSliceLayout::layout(Vec2(), c.picture, c.caps, c.size);
        // Pieces 0 to 2 give the column widths and pieces 0, 3 and 6 the row heights.
        for (int i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(pieces[std::size_t(i)].target.size.width, c.columns[i]);
            EXPECT_FLOAT_EQ(pieces[std::size_t(i * 3)].target.size.height, c.rows[i]);
            EXPECT_FLOAT_EQ(pieces[std::size_t(i)].source.size.width, c.sourceColumns[i]);
            EXPECT_FLOAT_EQ(pieces[std::size_t(i * 3)].source.size.height, c.sourceRows[i]);
        }
        // The pieces tile the whole size: top-left piece at the top, bottom-right at the origin corner.
        EXPECT_FLOAT_EQ(pieces[0].target.getMaxY(), c.size.height);
        EXPECT_FLOAT_EQ(pieces[8].target.getMaxX(), c.size.width);
        EXPECT_FLOAT_EQ(pieces[8].target.getMinY(), 0);
    }
}

TEST_F(NineSliceSpriteTest, ANineSliceMeasuresAsSet) {
    ASSERT_TRUE(gktest::writePng(path("images/common/btn/red_big.png"), 90, 149));
    NineSliceSprite* button = NineSliceSprite::create("images/common/btn/red_big.png", Rect(20, 20, 50, 109));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getContentSize(), Size2(90, 149)) << "the picture's size until one is set";
    button->setPreferredSize(Size2(180, 70));
    EXPECT_EQ(button->getContentSize(), Size2(180, 70));
    EXPECT_EQ(button->getPreferredSize(), Size2(180, 70));
    EXPECT_EQ(button->getOriginalSize(), Size2(90, 149));
    EXPECT_EQ(button->getCapInsets(), Rect(20, 20, 50, 109));
    button->setAnchorPoint(Vec2(0, 1));
    button->setPosition(57, -80);
    // Anchor (0, 1) pins the top-left corner at y -80, so the bottom edge lies 70 lower, at -150.
    EXPECT_EQ(button->getBoundingBox(), Rect(57, -150, 180, 70));

    // Swapping the picture (a button changing its look) keeps the size it was given.
    ASSERT_TRUE(gktest::writePng(path("images/common/btn/gray_c.png"), 100, 76));
    ASSERT_TRUE(button->setTexture("images/common/btn/gray_c.png"));
    EXPECT_EQ(button->getContentSize(), Size2(180, 70));
    EXPECT_EQ(button->getOriginalSize(), Size2(100, 76));

    std::string dump = loom::dumpTree(button);
    EXPECT_NE(dump.find("NineSliceSprite"), std::string::npos) << dump;
    EXPECT_NE(dump.find("caps=(20,20,50,109)"), std::string::npos) << dump;
    EXPECT_NE(dump.find("size=(180x70)"), std::string::npos) << dump;
}

TEST_F(NineSliceSpriteTest, AFrameOfASheetIsCutWithinItsRectangle) {
    ASSERT_TRUE(gktest::writePng(path("sheet.png"), 200, 100));
    loom::Texture* sheet = loom::TextureCache::getInstance()->addImage("sheet.png");
    // The frame starts at (100, 50) in the sheet while the caps count from the frame's own corner,
    // so the middle piece is read from (110, 60). The last piece starts at 110 + 40 = 150 and 60 +
    // 20 = 80.
    auto* frame = loom::SpriteFrame::create(sheet, Rect(100, 50, 60, 40));
    NineSliceSprite* panel = NineSliceSprite::createWithSpriteFrame(frame, Rect(10, 10, 40, 20));
    ASSERT_NE(panel, nullptr);
    panel->setPreferredSize(Size2(120, 80));
    auto pieces = panel->getPieces();
    EXPECT_EQ(pieces[0].source, Rect(100, 50, 10, 10));
    EXPECT_EQ(pieces[4].source, Rect(110, 60, 40, 20));
    EXPECT_EQ(pieces[8].source, Rect(150, 80, 10, 10));
    EXPECT_EQ(pieces[4].target, Rect(10, 10, 100, 60));
}

TEST_F(NineSliceSpriteTest, AMissingPictureGivesNoNineSlice) {
    // A missing file yields null rather than an empty sprite, so callers have to test the result.
    EXPECT_EQ(NineSliceSprite::create("images/missing.png", Rect(1, 1, 1, 1)), nullptr);
}

}  // namespace
