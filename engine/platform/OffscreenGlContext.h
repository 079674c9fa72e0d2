#pragma once

#include <memory>
#include <string>

#include "engine/render/GlContext.h"

namespace loom {

// An OpenGL ES 2 context with no window and no display: EGL on Mesa's surfaceless platform where
// there is one (llvmpipe draws in software, so tests and the desktop host draw for real on any
// machine), else the default display. The screen is a frame buffer object of its own, resized to
// whatever the GL view's frame asks for. The desktop host uses it for screenshots, tests and
// benchmarks for pixels; a window replaces it with one that shows its surface.
class OffscreenGlContext : public GlContext {
public:
    // Null, with the reason in `error`, when no OpenGL ES 2 context can be made.
    static std::unique_ptr<OffscreenGlContext> create(int width, int height, std::string* error = nullptr);
    ~OffscreenGlContext() override;
    OffscreenGlContext(const OffscreenGlContext&) = delete;
    OffscreenGlContext& operator=(const OffscreenGlContext&) = delete;

    bool makeCurrent() override;
    unsigned screenFramebuffer() const override { return framebuffer_; }
    int screenWidth() const override { return width_; }
    int screenHeight() const override { return height_; }
    void fitScreen(int width, int height) override;
    // The GL renderer's name, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)".
    const std::string& rendererName() const { return rendererName_; }

private:
    OffscreenGlContext() = default;
    bool open(std::string* error);
    bool allocateScreen(int width, int height);

    void* display_ = nullptr;  // EGLDisplay, EGLSurface, EGLContext: kept out of the header
    void* surface_ = nullptr;
    void* context_ = nullptr;
    unsigned framebuffer_ = 0;
    unsigned colorTexture_ = 0;
    unsigned stencilBuffer_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::string rendererName_;
};

}  // namespace loom
