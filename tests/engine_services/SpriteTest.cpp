/*
 * Checks how a sprite gets its size, its part of a texture and its drawing state, and that
 * pictures or frames that cannot be found give null. Before each test the fixture writes one sheet
 * of 225 by 90 pixels, which is five by two cells of 45. The tests reach it by path, by rectangle
 * or through a named frame in the frame cache, and read the result back from the sprite or from
 * the text dump of the scene tree.
 */
#include "EngineTestSupport.h"

namespace {

using loom::Rect;
using loom::Size2;
using loom::Sprite;

class SpriteTest : public gktest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs without
        // its sheet.
        ASSERT_TRUE(gktest::writePng(path("images/sheet.png"), 225, 90));
    }
};

TEST_F(SpriteTest, ASpriteMeasuresItsTextureUnlessGivenASize) {
    Sprite* sprite = Sprite::create("images/sheet.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size2(225, 90));
    EXPECT_EQ(sprite->getTexturePath(), "images/sheet.png");
    EXPECT_EQ(sprite->getAnchorPoint(), loom::Vec2(0.5f, 0.5f));

    sprite->setContentSize(Size2(40, 40));
    EXPECT_EQ(sprite->getContentSize(), Size2(40, 40));
    // A size set by hand holds only until the next rectangle: the 40 by 40 gives way to 45 by 45.
    sprite->setTextureRect(Rect(0, 0, 45, 45));
    EXPECT_EQ(sprite->getContentSize(), Size2(45, 45)) << "a new rectangle measures again";
}

TEST_F(SpriteTest, ASubRectangleIsMeasuredFromTheTopLeftAndSizesTheSprite) {
    struct Case {
        Rect rect;
        // The test pictures carry each pixel's column in red and its row in green, so a colour
        // tells where it was taken from. The sheet's last column is 224, which still fits in one
        // byte.
        int topLeftX, topLeftY;  // the texture pixel at the frame's top-left corner
    };
    const Case cases[] = {
        {Rect(0, 0, 45, 45), 0, 0},
        {Rect(45, 0, 45, 45), 45, 0},
        {Rect(90, 45, 45, 45), 90, 45},
        {Rect(180, 45, 45, 45), 180, 45},
    };
    for (const Case& c : cases) {
        Sprite* frame = Sprite::create("images/sheet.png", c.rect);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->getContentSize(), c.rect.size);
        EXPECT_EQ(frame->getTextureRect(), c.rect);
        // For Rect(90, 45, 45, 45) this must read red 90 and green 45. With the rows stored from
        // the bottom up, row 45 of 90 would give green 44, so the cases in the lower row catch a
        // flipped picture.
        loom::Rgba8 corner = frame->getTexture()->pixelAt(int(c.rect.origin.x), int(c.rect.origin.y));
        EXPECT_EQ(corner.r, c.topLeftX);
        EXPECT_EQ(corner.g, c.topLeftY);
    }
}

TEST_F(SpriteTest, MissingPicturesGiveNoSprite) {
    EXPECT_EQ(Sprite::create("images/missing.png"), nullptr);
    EXPECT_EQ(Sprite::create("images/missing.png", Rect(0, 0, 4, 4)), nullptr);
    EXPECT_EQ(Sprite::createWithTexture(nullptr), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("nothing"), nullptr);
    // Without arguments a sprite is made that simply has no texture. A failed setTexture returns
    // false and leaves the sprite usable, and the later successful one measures it from the
    // picture.
    Sprite* empty = Sprite::create();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getTexture(), nullptr);
    EXPECT_FALSE(empty->setTexture("images/missing.png"));
    EXPECT_TRUE(empty->setTexture("images/sheet.png"));
    EXPECT_EQ(empty->getContentSize(), Size2(225, 90));
}

TEST_F(SpriteTest, FramesOfASheetAreNamedInTheFrameCache) {
    loom::Texture* sheet = loom::TextureCache::getInstance()->addImage("images/sheet.png");
    auto* frames = loom::SpriteFrameCache::getInstance();
    frames->addSpriteFrame(loom::SpriteFrame::create(sheet, Rect(45, 45, 45, 45)), "marble_6.png");
    Sprite* sprite = Sprite::createWithSpriteFrameName("marble_6.png");
    ASSERT_NE(sprite, nullptr);
    // The same pointer comes back, so the frame shares the sheet's texture and does not load it
    // again.
    EXPECT_EQ(sprite->getTexture(), sheet);
    EXPECT_EQ(sprite->getTextureRect(), Rect(45, 45, 45, 45));
    // A rectangle without width makes no frame.
    EXPECT_EQ(loom::SpriteFrame::create(sheet, Rect(0, 0, 0, 5)), nullptr);
    frames->removeSpriteFrameByName("marble_6.png");
    EXPECT_EQ(frames->getSpriteFrameByName("marble_6.png"), nullptr);
}

TEST_F(SpriteTest, FlipsAndBlendFunctionShowInTheSceneDump) {
    Sprite* sprite = Sprite::create("images/sheet.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getBlendFunc(), loom::BlendFunc());
    sprite->setFlippedY(true);
    // The pair is given as source, then destination, and the dump prints it in the same order.
    // Only the vertical flip is set, which shows that the two flips are independent.
    sprite->setBlendFunc(loom::BlendFactor::DST_ALPHA, loom::BlendFactor::ONE_MINUS_DST_ALPHA);
    EXPECT_TRUE(sprite->isFlippedY());
    EXPECT_FALSE(sprite->isFlippedX());
    EXPECT_EQ(sprite->getBlendFunc().src, loom::BlendFactor::DST_ALPHA);
    std::string dump = loom::dumpTree(sprite);
    EXPECT_NE(dump.find("Sprite tag=-1"), std::string::npos) << dump;
    EXPECT_NE(dump.find("texture=\"images/sheet.png\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("flipY"), std::string::npos) << dump;
    EXPECT_NE(dump.find("blend=DST_ALPHA,ONE_MINUS_DST_ALPHA"), std::string::npos) << dump;
}

}  // namespace
