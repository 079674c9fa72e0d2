#pragma once

#include "engine/services/Texture.h"

namespace loom {

class GlesRenderer;

// A texture on the device as the GLES renderer made it: the GL texture, and for a render target
// its frame buffer and (once a clipping node is drawn into it) its stencil buffer. Owned by the
// engine's Texture; the renderer that made it deletes the GL objects when the texture goes, or
// all of them at once when it goes first (the handle is then left with no owner and a later
// renderer makes its own).
class GlTexture : public TextureHandle {
public:
    GlTexture(GlesRenderer* owner, unsigned name, int width, int height)
        : owner(owner), name(name), width(width), height(height) {}
    ~GlTexture() override;

    GlesRenderer* owner;
    unsigned name = 0;
    unsigned framebuffer = 0;
    unsigned stencil = 0;
    int width = 0;
    int height = 0;
    // A render target that this renderer has drawn into.
    bool drawn = false;
};

}  // namespace loom
