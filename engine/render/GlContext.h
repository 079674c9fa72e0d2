#pragma once

namespace loom {

// Where the GLES renderer draws: an OpenGL ES 2 context that is current on the main thread, and
// the frame buffer that is the screen. The renderer only draws; making the context and its
// surface, and showing a finished frame, are the context's business. The off-screen context
// (engine/platform/OffscreenGlContext) draws into a frame buffer object of its own; a window
// makes its surface current and swaps its buffers.
class GlContext {
public:
    virtual ~GlContext() = default;

    virtual bool makeCurrent() = 0;
    // The frame buffer object the screen is drawn into (0: the current surface's own) and its size
    // in pixels.
    virtual unsigned screenFramebuffer() const = 0;
    virtual int screenWidth() const = 0;
    virtual int screenHeight() const = 0;
    // Before each frame, the size the GL view's frame asks for. An off-screen context follows it; a
    // window keeps the size the window has.
    virtual void fitScreen(int /*width*/, int /*height*/) {}
    // After each frame: a window shows it; off screen there is nothing to do.
    virtual void present() {}
};

}  // namespace loom
