/*
 * Fits a fixed design resolution into the actual frame and converts frame points to design points.
 * Changes of frame size, design size or policy go through updateScale, which refreshes the scales
 * and the centred viewport that the later conversions rely on.
 */
#include "engine/core/GLView.h"

#include <algorithm>

namespace loom {

GLView* GLView::create(const std::string& title, const Size2& frameSize) {
    auto* view = new (std::nothrow) GLView();
    if (!view) return nullptr;
    view->title_ = title;
    view->frameSize_ = frameSize;
    view->designSize_ = frameSize;
    view->updateScale();
    return finishCreate(view, true);
}

void GLView::setFrameSize(float width, float height) {
    frameSize_ = Size2(width, height);
    updateScale();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0 || height <= 0) return;
    designSize_ = Size2(width, height);
    policy_ = policy;
    updateScale();
}

void GLView::updateScale() {
    // Avoids dividing by 0; the previous scales and viewport stay.
    if (designSize_.width <= 0 || designSize_.height <= 0) return;
    // With a frame of 800x1200 and a design of 400x800 the ratios are 2 and 1.5. NoBorder takes 2
    // and gets a viewport 1600 high starting at y = -200; ShowAll takes 1.5 and leaves 100 free at
    // each side.
    scaleX_ = frameSize_.width / designSize_.width;
    scaleY_ = frameSize_.height / designSize_.height;
    switch (policy_) {
        case ResolutionPolicy::NoBorder:
            scaleX_ = scaleY_ = std::max(scaleX_, scaleY_);
            break;
        case ResolutionPolicy::ShowAll:
            scaleX_ = scaleY_ = std::min(scaleX_, scaleY_);
            break;
        case ResolutionPolicy::FixedHeight:
            scaleX_ = scaleY_;
            break;
        case ResolutionPolicy::FixedWidth:
            scaleY_ = scaleX_;
            break;
        case ResolutionPolicy::ExactFit:
            break;
    }
    float w = designSize_.width * scaleX_, h = designSize_.height * scaleY_;
    viewport_ = Rect((frameSize_.width - w) / 2, (frameSize_.height - h) / 2, w, h);
}

Size2 GLView::getVisibleSize() const {
    if (policy_ == ResolutionPolicy::NoBorder)
        return Size2(frameSize_.width / scaleX_, frameSize_.height / scaleY_);
    return designSize_;
}

Vec2 GLView::getVisibleOrigin() const {
    // In that NoBorder case 400x600 of the design is visible, starting at (0, 100).
    if (policy_ == ResolutionPolicy::NoBorder) {
        Size2 visible = getVisibleSize();
        return Vec2((designSize_.width - visible.width) / 2, (designSize_.height - visible.height) / 2);
    }
    return Vec2();
}

Vec2 GLView::frameToDesign(const Vec2& p) const {
    float x = (p.x - viewport_.origin.x) / scaleX_;
    float yDown = (p.y - viewport_.origin.y) / scaleY_;
    // Frame y grows downwards and design y upwards. In the same NoBorder case p.y = 0 gives yDown
    // = 100 and a design y of 700, the top of the visible part.
    return Vec2(x, designSize_.height - yDown);
}

}  // namespace loom
