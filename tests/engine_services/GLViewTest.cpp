/*
 * Checks how a view maps a design size onto a frame under ShowAll, and which sizes the director
 * reports before and after it is given a view.
 */
#include "EngineTestSupport.h"

namespace {

using loom::GLView;
using loom::ResolutionPolicy;
using loom::Size2;

class GLViewTest : public gktest::EngineTest {};

TEST_F(GLViewTest, ShowAllKeepsFractionalDesignSizesAndShowsAllOfThem) {
    struct Case {
        Size2 frame;
        Size2 design;
    };
    // Frames are in whole pixels, while some designs have a fraction that must come back
    // unrounded. Both tall and wide shapes are covered.
    const Case cases[] = {
        {Size2(720, 1280), Size2(640, 1137.78f)},
        {Size2(1080, 2340), Size2(640, 1386.67f)},
        {Size2(1536, 2048), Size2(825, 1100)},
        {Size2(1280, 720), Size2(1137.78f, 640)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame.width);
        loom::RefPtr<GLView> view = GLView::create("Glimmerknot", c.frame);
        view->setDesignResolutionSize(c.design.width, c.design.height, ResolutionPolicy::ShowAll);
        EXPECT_EQ(view->getDesignResolutionSize(), c.design);
        EXPECT_EQ(view->getVisibleSize(), c.design);
        EXPECT_EQ(view->getVisibleOrigin(), loom::Vec2());
        // Uniform scale; the design area fits inside the frame on both axes.
        EXPECT_EQ(view->getScaleX(), view->getScaleY());
        // Half a pixel is allowed for rounded design sizes: 720 / 640 gives a scale of 1.125, and
        // 1137.78 x 1.125 is 1280.0025, just over the frame's 1280.
        EXPECT_LE(c.design.width * view->getScaleX(), c.frame.width + 0.5f);
        EXPECT_LE(c.design.height * view->getScaleY(), c.frame.height + 0.5f);
    }
}

TEST_F(GLViewTest, TheDirectorHasAViewOnlyOnceOneIsGiven) {
    auto* director = loom::Director::getInstance();
    EXPECT_EQ(director->getGLView(), nullptr);
    // With no view set, the director falls back to a size of its own, 640 by 1100.
    EXPECT_EQ(director->getWinSize(), Size2(640, 1100));
    GLView* view = GLView::create("Glimmerknot", Size2(720, 1280));
    view->setDesignResolutionSize(640, 1137.78f, ResolutionPolicy::ShowAll);
    director->setGLView(view);
    ASSERT_NE(director->getGLView(), nullptr);
    EXPECT_EQ(director->getGLView()->getTitle(), "Glimmerknot");
    // From here the director reports the view's design size, not its 720 by 1280 frame.
    EXPECT_EQ(director->getWinSize(), Size2(640, 1137.78f));
    EXPECT_EQ(director->getVisibleSize(), Size2(640, 1137.78f));
    // Layers and colour layers made now cover the design area.
    EXPECT_EQ(loom::ColorLayer::create(loom::Rgba8(0, 0, 0, 255))->getContentSize(), Size2(640, 1137.78f));
}

}  // namespace
