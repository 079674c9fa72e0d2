#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace loom {

enum class ResolutionPolicy { ExactFit, NoBorder, ShowAll, FixedHeight, FixedWidth };

// The window (or the headless frame) and how the design resolution maps onto it.
class GLView : public Ref {
public:
    static GLView* create(const std::string& title, const Size2& frameSize = Size2(720, 1280));

    const std::string& getTitle() const { return title_; }
    void setFrameSize(float width, float height);
    const Size2& getFrameSize() const { return frameSize_; }

    // Fractions are kept: 640 x 1137.78 stays as it is.
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size2& getDesignResolutionSize() const { return designSize_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    // The part of the design area that is on screen, and where it starts.
    Size2 getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // Screen rectangle (in frame pixels) that the design area covers.
    Rect getViewportRect() const { return viewport_; }

    // Frame pixels (y down, as touches arrive) to design points (y up).
    Vec2 frameToDesign(const Vec2& framePoint) const;

private:
    GLView() = default;
    void updateScale();

    std::string title_;
    Size2 frameSize_;
    Size2 designSize_;
    ResolutionPolicy policy_ = ResolutionPolicy::ShowAll;
    float scaleX_ = 1, scaleY_ = 1;
    Rect viewport_;
};

}  // namespace loom
