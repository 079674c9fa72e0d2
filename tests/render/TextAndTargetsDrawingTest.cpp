/*
 * Checks text, render textures, clipping and the renderer's own counters by drawing and then
 * reading pixels or statistics. Text is judged by the bounding box of its coloured pixels rather
 * than by single spots. Render textures are filled between beginWithClear() and end(), read back
 * with readPixels() and, in one test, also shown on the screen. Pictures of the screen are read
 * with y counted from the bottom, the baked ones with y counted from the top.
 */
#include <algorithm>

#include "GlTestSupport.h"

namespace {

using gltest::kBlack;
using gltest::kBlue;
using gltest::kClear;
using gltest::kRed;
using gltest::kWhite;
using gltest::sameColour;
using loom::Rgba8;
using loom::Vec2;

// The label tests measure real glyphs, so they depend on this font being installed at this path.
const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Where a colour shows, as a bounding box of its pixels.
struct Ink {
    // The first add() replaces all four limits, because the minimums start far beyond the pictures
    // used here and the maximums below zero. With no pixel added the box stays inside out and
    // count is 0, so tests check count before they use the limits.
    int minX = 1 << 20, minY = 1 << 20, maxX = -1, maxY = -1, count = 0;
    void add(int x, int y) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
        ++count;
    }
};

// Scans the whole picture. The tolerance of 24 accepts slightly uneven pixels but leaves out the
// smoothed edges, where the colour is a wider mix of glyph and background.
Ink inkOf(const gltest::Picture& picture, const Rgba8& colour) {
    Ink ink;
    for (int y = 0; y < picture.image.height; ++y)
        for (int x = 0; x < picture.image.width; ++x)
            if (sameColour(picture.at(x, y), colour, 24)) ink.add(x, y);
    return ink;
}

class TextAndTargetsDrawingTest : public gltest::GlRenderTest {};

TEST_F(TextAndTargetsDrawingTest, ALabelInksInsideItsBoxWithItsOutlineAroundTheGlyphs) {
    loom::Label* label = loom::Label::createWithTTF("HIH", kFont, 40);
    // Stops here if the label had to measure without the real font, as the comparisons below would
    // then say nothing about its glyphs.
    ASSERT_FALSE(label->usesFallbackMetrics());
    label->setTextColor(Rgba8(255, 255, 255, 255));
    label->enableOutline(Rgba8(255, 0, 0, 255), 3);
    label->setPosition(100, 75);
    scene->addChild(label);
    gltest::Picture picture = frame();
    picture.keep("label");
    const loom::Rect box = label->getBoundingBox();
    const Ink fill = inkOf(picture, kWhite);
    const Ink outline = inkOf(picture, kRed);
    // Stops the test when too little ink was found, since an empty box would make the limits below
    // meaningless.
    ASSERT_GT(fill.count, 200);
    ASSERT_GT(outline.count, 100);
    // The glyphs' ink lies in the box the layout measured, and the outline wraps the fill.
    EXPECT_GE(outline.minX, int(box.getMinX()) - 1);
    // The one pixel of slack on each side covers the box's fractions, which int() cuts off.
    EXPECT_LE(outline.maxX, int(box.getMaxX()) + 1);
    EXPECT_GE(outline.minY, int(box.getMinY()) - 1);
    EXPECT_LE(outline.maxY, int(box.getMaxY()) + 1);
    EXPECT_LT(outline.minX, fill.minX);
    EXPECT_GT(outline.maxX, fill.maxX);
    EXPECT_LT(outline.minY, fill.minY);
    EXPECT_GT(outline.maxY, fill.maxY);
    // "H" has no side bearing to speak of: the ink spans the line the layout measured.
    EXPECT_LT(fill.minX - int(box.getMinX()), 10);
    EXPECT_LT(int(box.getMaxX()) - fill.maxX, 10);
    // The middle of the first H's crossbar is ink; the space above it is not.
    const int stem = fill.minX + 3;
    // The point lies three pixels in from the left edge of the ink and halfway up, inside the
    // first H. The wider tolerance of 40 allows for smoothing there.
    EXPECT_TRUE(sameColour(picture.at(stem, (fill.minY + fill.maxY) / 2), kWhite, 40));
    EXPECT_TRUE(sameColour(picture.at(int(box.getMidX()), int(box.getMaxY()) + 4), kBlack));
}

TEST_F(TextAndTargetsDrawingTest, ALabelsAlignmentMovesItsInkAsItsLinesMove) {
    loom::Label* label = loom::Label::createWithTTF("I\nIII", kFont, 30, loom::Size2(160, 100),
                                                    loom::TextHAlignment::Right, loom::TextVAlignment::Top);
    // Anchored at its corner, the 160 x 100 box covers x 20 to 180 and y 20 to 120, and the limits
    // below are counted from those edges.
    label->setAnchorPoint(Vec2(0, 0));
    label->setPosition(20, 20);
    scene->addChild(label);
    gltest::Picture picture = frame();
    const Ink ink = inkOf(picture, kWhite);
    ASSERT_GT(ink.count, 50);
    // The ink must come within 8 pixels of the right edge, past x 172. Left-aligned or centred
    // lines this narrow would end well before it.
    EXPECT_GT(ink.maxX, 20 + 160 - 8) << "right aligned";
    EXPECT_GT(ink.maxY, 20 + 100 - 12) << "at the top";
    // Both lines must fit in two line heights below the top edge, give or take 4 pixels, so the
    // second line may not slip towards the bottom of the box.
    EXPECT_GT(ink.minY, 20 + 100 - 2 * int(label->getLineHeight()) - 4);
}

TEST_F(TextAndTargetsDrawingTest, ARenderTextureIsDrawnIntoDrawnAsATextureAndReadBack) {
    // A mask with its top half opaque; then a blue picture blended by destination alpha, as the
    // painted cells and the jigsaw pieces are cut.
    quadrants("mask", 40, 40, kWhite, kWhite, kClear, kClear);
    solid("blue", 40, 40, kBlue);
    // The canvas and the two sprites have no parent while they are drawn, so these pointers keep
    // them alive.
    loom::RefPtr<loom::RenderTexture> canvas = loom::RenderTexture::create(40, 40);
    loom::RefPtr<loom::Sprite> mask = loom::Sprite::create("mask");
    mask->setPosition(20, 20);
    loom::RefPtr<loom::Sprite> colour = loom::Sprite::create("blue");
    colour->setPosition(20, 20);
    colour->setBlendFunc(loom::BlendFactor::DST_ALPHA, loom::BlendFactor::ONE_MINUS_DST_ALPHA);
    // The canvas starts with alpha 0, so whatever alpha the blue sprite meets was put there by the
    // mask.
    canvas->beginWithClear(0, 0, 0, 0);
    // The mask has to go first. Where it left alpha 1, blue replaces it whole; where alpha is
    // still 0, blue counts for nothing and the clear canvas stays. In the other order blue would
    // find alpha 0 all over and vanish.
    canvas->render(mask.get());
    canvas->render(colour.get());
    canvas->end();
    EXPECT_EQ(canvas->getPasses().size(), 1u) << "the record of the pass stays";

    loom::DecodedImage baked;
    ASSERT_TRUE(canvas->readPixels(baked));
    ASSERT_EQ(baked.width, 40);
    const gltest::Picture bakedPicture{baked};
    // Row 5 from the top is in the opaque half of the mask and row 35 in the clear half.
    auto pixel = [&bakedPicture](int x, int yFromTop) { return bakedPicture.fromTop(x, yFromTop); };
    EXPECT_TRUE(sameColour(pixel(20, 5), kBlue)) << "inside the mask";
    EXPECT_TRUE(sameColour(pixel(20, 35), kClear)) << "outside it nothing";

    // Shown flipped, as the game shows its baked pictures, it stands upright on the screen.
    loom::Sprite* shown = loom::Sprite::createWithTexture(canvas->getTexture());
    shown->setFlippedY(true);
    // Centred here, the picture covers y 55 to 95, so its blue half lies above 75.
    shown->setPosition(100, 75);
    scene->addChild(shown);
    gltest::Picture picture = frame();
    EXPECT_TRUE(sameColour(picture.at(100, 85), kBlue));
    EXPECT_TRUE(sameColour(picture.at(100, 65), kBlack));

    // Placed in the scene itself, the render texture shows its picture upright too.
    scene->removeAllChildren();
    // The render texture is drawn from its position up and to the right, over 20 to 60 both ways,
    // so blue begins at y 40.
    canvas->setPosition(20, 20);
    scene->addChild(canvas.get());
    picture = frame();
    EXPECT_TRUE(sameColour(picture.at(40, 50), kBlue));
    EXPECT_TRUE(sameColour(picture.at(40, 30), kBlack));
}

TEST_F(TextAndTargetsDrawingTest, AClippingNodeClipsInsideARenderTexture) {
    solid("square", 20, 20, kWhite);
    // Clipping needs a stencil buffer, so this canvas asks for one, unlike the other canvases
    // here.
    loom::RefPtr<loom::RenderTexture> canvas = loom::RenderTexture::create(
        40, 40, loom::PixelFormat::RGBA8888, loom::DepthStencilFormat::Depth24Stencil8);
    loom::Sprite* stencil = loom::Sprite::create("square");
    stencil->setPosition(10, 10);  // the bottom-left quarter
    loom::RefPtr<loom::ClippingNode> clip = loom::ClippingNode::create(stencil);
    // The layer would fill the whole canvas. Whatever stays empty was cut away by the stencil,
    // which covers only 0 to 20 both ways.
    clip->addChild(loom::ColorLayer::create(Rgba8(255, 0, 0, 255), 40, 40));
    canvas->beginWithClear(0, 0, 0, 0);
    canvas->render(clip.get());
    canvas->end();
    loom::DecodedImage baked;
    ASSERT_TRUE(canvas->readPixels(baked));
    const gltest::Picture picture{baked};
    auto alphaAt = [&picture](int x, int yFromTop) { return picture.fromTop(x, yFromTop).a; };
    EXPECT_EQ(alphaAt(5, 35), 255) << "bottom-left";
    EXPECT_EQ(alphaAt(35, 35), 0);
    EXPECT_EQ(alphaAt(5, 5), 0);
}

TEST_F(TextAndTargetsDrawingTest, ARenderTextureTooLargeForTheDeviceStaysBlankAndDrawsNowhereElse) {
    // Baked while another picture is being baked, as a composed picture may be.
    loom::RefPtr<loom::RenderTexture> outer = loom::RenderTexture::create(40, 40);
    loom::RefPtr<loom::RenderTexture> huge = loom::RenderTexture::create(40000, 8);
    // Creating the oversized texture still gives an object; the failure shows only when its pixels
    // are read.
    ASSERT_TRUE(huge);
    loom::RefPtr<loom::ColorLayer> red = loom::ColorLayer::create(Rgba8(255, 0, 0, 255), 400, 400);
    outer->beginWithClear(0, 0, 0, 0);
    huge->beginWithClear(0, 0, 0, 0);
    // The layer is far larger than the outer canvas. If the drawing fell through to the picture
    // being baked around it, that picture would turn red.
    huge->render(red.get());
    huge->end();
    outer->end();
    loom::DecodedImage baked;
    EXPECT_FALSE(huge->readPixels(baked));
    ASSERT_TRUE(outer->readPixels(baked));
    // Four bytes a pixel, row by row: this is the alpha of pixel (20, 20), in the middle of the 40
    // x 40 canvas.
    EXPECT_EQ(baked.rgba[(20 * 40 + 20) * 4 + 3], 0) << "nothing reached the picture around it";
}

TEST_F(TextAndTargetsDrawingTest, ConsecutiveQuadsOfOneTextureGoOutInOneDrawCall) {
    solid("a", 8, 8, kRed);
    solid("b", 8, 8, kBlue);
    const struct {
        const char* name;
        bool alternate;
        // Forty quads of one texture fit one call. When the textures take turns, each quad differs
        // from the one before it, so nothing can be joined and there are forty calls.
        long drawCalls;
    } cases[] = {{"one texture", false, 1}, {"two textures taking turns", true, 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scene->removeAllChildren();
        for (int i = 0; i < 40; ++i) {
            loom::Sprite* sprite = loom::Sprite::create(c.alternate && i % 2 ? "b" : "a");
            // Two rows of twenty, 9 pixels apart for sprites 8 wide, so the quads do not overlap.
            sprite->setPosition(float(5 + (i % 20) * 9), float(20 + (i / 20) * 20));
            scene->addChild(sprite);
        }
        frame();
        EXPECT_EQ(renderer->frameStats().drawCalls, c.drawCalls);
    }
}

TEST_F(TextAndTargetsDrawingTest, PicturesAreUploadedOnceAndReleasedWithTheCache) {
    solid("picture", 16, 16, kRed);
    loom::RefPtr<loom::Sprite> one = loom::Sprite::create("picture");
    loom::RefPtr<loom::Sprite> two = loom::Sprite::create("picture");
    one->setPosition(20, 20);
    two->setPosition(60, 20);
    scene->addChild(one.get());
    scene->addChild(two.get());
    // Taken before the first frame, because the upload happens while drawing. Two sprites over two
    // frames must add just one.
    const long before = renderer->textureUploads();
    frame();
    frame();
    EXPECT_EQ(renderer->textureUploads() - before, 1);
    EXPECT_EQ(renderer->liveTextureCount(), 1u);

    // Scene, local pointers and cache all hold on to the picture, so each has to let go before the
    // count can drop to 0.
    scene->removeAllChildren();
    one = nullptr;
    two = nullptr;
    loom::TextureCache::getInstance()->removeAllTextures();
    EXPECT_EQ(renderer->liveTextureCount(), 0u) << "the device copy goes with the last holder";
}

}  // namespace
