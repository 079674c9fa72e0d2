/*
 * Renders small scenes with clipping nodes and a scroll view, then reads single pixels back to see
 * what was let through. Each test builds its nodes under the shared scene, calls frame() for a
 * picture and probes points on both sides of the expected edges. Coordinates count up from the
 * bottom left, and whatever nothing draws on stays black.
 */
#include "GlTestSupport.h"

namespace {

using gltest::kBlack;
using gltest::kRed;
using gltest::kWhite;
using gltest::sameColour;
using loom::Rgba8;
using loom::Vec2;

class ClippingDrawingTest : public gltest::GlRenderTest {
protected:
    // A white screen under everything, so a shade shows.
    void whiteBelow() { scene->addChild(loom::ColorLayer::create(Rgba8(255, 255, 255, 255), float(width), float(height)), -1); }
};

TEST_F(ClippingDrawingTest, AnInvertedShadeDarkensEverythingButItsHole) {
    whiteBelow();
    solid("hole", 50, 50, Rgba8(255, 255, 255, 255));
    // As the tutorials cut their holes: a nine-slice anchored at its top-left in an empty stencil.
    loom::Node* holes = loom::Node::create();
    loom::NineSliceSprite* hole = loom::NineSliceSprite::create("hole", loom::Rect(10, 10, 30, 30));
    hole->setAnchorPoint(Vec2(0, 1));
    hole->setPreferredSize(loom::Size2(60, 40));
    // Anchored at its top left with a size of 60 x 40, the hole covers x 50 to 110 and y 60 to
    // 100. The probes below lie two or three points either side of those edges.
    hole->setPosition(50, 100);
    holes->addChild(hole, -1);
    loom::ClippingNode* shade = loom::ClippingNode::create(holes);
    shade->setInverted(true);
    shade->addChild(loom::ColorLayer::create(Rgba8(0, 0, 0, 125), float(width), float(height)));
    scene->addChild(shade);
    gltest::Picture picture = frame();
    picture.keep("inverted-shade");
    // Black at alpha 125 over white leaves 255 * (1 - 125 / 255) = 130.
    const Rgba8 shaded(130, 130, 130, 255);
    EXPECT_TRUE(sameColour(picture.at(80, 80), kWhite)) << "inside the hole";
    EXPECT_TRUE(sameColour(picture.at(52, 62), kWhite));
    EXPECT_TRUE(sameColour(picture.at(107, 97), kWhite));
    EXPECT_TRUE(sameColour(picture.at(47, 80), shaded)) << "left of it";
    EXPECT_TRUE(sameColour(picture.at(80, 103), shaded)) << "above it";
    EXPECT_TRUE(sameColour(picture.at(113, 80), shaded)) << "right of it";
    EXPECT_TRUE(sameColour(picture.at(80, 57), shaded)) << "below it";
    EXPECT_TRUE(sameColour(picture.at(5, 5), shaded));
}

TEST_F(ClippingDrawingTest, AStencilCountsThePixelsAboveItsAlphaThreshold) {
    // Left half opaque, right half nearly transparent.
    quadrants("half", 40, 40, Rgba8(255, 255, 255, 255), Rgba8(255, 255, 255, 10), Rgba8(255, 255, 255, 255),
              Rgba8(255, 255, 255, 10));
    const struct {
        const char* name;
        // The faint half has alpha 10 / 255, about 0.04, so 0.5 cuts it away. It is also below 1,
        // so a threshold of 1 has to mean no alpha test at all, not a stricter one.
        float threshold;
        bool inverted;
        Rgba8 left, right, outside;
    } cases[] = {
        {"below the threshold the faint half is cut away", 0.5f, false, kRed, kBlack, kBlack},
        {"a threshold of 1 counts every drawn pixel", 1.0f, false, kRed, kRed, kBlack},
        {"inverted, the faint half and the outside show", 0.5f, true, kBlack, kRed, kRed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes away the previous case's clip, which would otherwise still be drawn under this
        // one.
        scene->removeAllChildren();
        loom::Sprite* stencil = loom::Sprite::create("half");
        // Centred here, the 40 x 40 stencil covers x 80 to 120 and y 55 to 95: x 90 and 110 probe
        // its two halves, and y 110 lies above it.
        stencil->setPosition(100, 75);
        loom::ClippingNode* clip = loom::ClippingNode::create(stencil);
        clip->setAlphaThreshold(c.threshold);
        clip->setInverted(c.inverted);
        clip->addChild(loom::ColorLayer::create(Rgba8(255, 0, 0, 255), float(width), float(height)));
        scene->addChild(clip);
        gltest::Picture picture = frame();
        EXPECT_TRUE(sameColour(picture.at(90, 75), c.left));
        EXPECT_TRUE(sameColour(picture.at(110, 75), c.right));
        EXPECT_TRUE(sameColour(picture.at(100, 110), c.outside));
    }
}

TEST_F(ClippingDrawingTest, NestedClipsShowOnlyWhereBothAgree) {
    solid("square", 60, 60, kWhite);
    loom::Sprite* outerStencil = loom::Sprite::create("square");
    outerStencil->setPosition(80, 75);  // 50..110
    loom::ClippingNode* outer = loom::ClippingNode::create(outerStencil);
    loom::Sprite* innerStencil = loom::Sprite::create("square");
    innerStencil->setPosition(120, 75);  // 90..150
    loom::ClippingNode* inner = loom::ClippingNode::create(innerStencil);
    inner->addChild(loom::ColorLayer::create(Rgba8(255, 0, 0, 255), float(width), float(height)));
    outer->addChild(inner);
    scene->addChild(outer);
    // A clip that ends gives the whole screen back to its siblings.
    loom::ColorLayer* after = loom::ColorLayer::create(Rgba8(255, 255, 255, 255), 10, 10);
    after->setPosition(5, 5);
    scene->addChild(after);
    gltest::Picture picture = frame();
    // The stencils overlap from x 90 to 110. The point at 100 is in both, 70 only in the outer one
    // and 130 only in the inner one, so neither clip may replace the other.
    EXPECT_TRUE(sameColour(picture.at(100, 75), kRed));
    EXPECT_TRUE(sameColour(picture.at(70, 75), kBlack));
    EXPECT_TRUE(sameColour(picture.at(130, 75), kBlack));
    EXPECT_TRUE(sameColour(picture.at(8, 8), kWhite));
}

TEST_F(ClippingDrawingTest, AScrollViewShowsItsRowsOnlyInsideItsView) {
    loom::ScrollView* list = loom::ScrollView::create(loom::Size2(100, 50));
    list->setPosition(50, 50);
    list->setInnerContainerSize(loom::Size2(100, 180));
    // Rows of 30 points, alternately red and white, from the top of the container.
    for (int row = 0; row < 6; ++row) {
        Rgba8 colour = row % 2 ? Rgba8(255, 255, 255, 255) : Rgba8(255, 0, 0, 255);
        loom::ColorLayer* cell = loom::ColorLayer::create(colour, 100, 30);
        // Container y counts up from its bottom, so row 0 sits at 150 to 180 and row 5 at 0 to 30.
        cell->setPosition(0, 180 - 30 * (row + 1));
        list->addChild(cell);
    }
    list->jumpToTop();
    scene->addChild(list);
    gltest::Picture picture = frame();
    picture.keep("scroll-view");
    // The view shows the container's top 50 points: row 0 whole, row 1 cut after 20 points.
    EXPECT_TRUE(sameColour(picture.at(100, 85), kRed));
    // The view spans y 50 to 100. This point is 45 below its top, inside row 1 (30 to 60), while y
    // 85 is 15 below and in row 0.
    EXPECT_TRUE(sameColour(picture.at(100, 55), kWhite));
    // Uncut, row 1 would reach down to y 40 and colour this point white.
    EXPECT_TRUE(sameColour(picture.at(100, 45), kBlack)) << "the rest of row 1 is cut away";
    EXPECT_TRUE(sameColour(picture.at(100, 105), kBlack));
    EXPECT_TRUE(sameColour(picture.at(45, 75), kBlack));

    // The view now shows the container's lowest 50 points: y 85 is container y 35, in the red row
    // 4, and y 55 is container y 5, in the white row 5.
    list->jumpToPercentVertical(100);
    picture = frame();
    EXPECT_TRUE(sameColour(picture.at(100, 85), kRed)) << "row 4 at the top of the view after scrolling";
    EXPECT_TRUE(sameColour(picture.at(100, 55), kWhite));
}

}  // namespace
