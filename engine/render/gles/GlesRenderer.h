#pragma once

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/render/GlyphAtlas.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShapeTessellator.h"
#include "engine/render/gles/GlBatch.h"

namespace loom {

class GlContext;
class GlTexture;

// What one frame cost on the device.
struct FrameStats {
    long drawCalls = 0;
    long vertices = 0;
    // Pictures sent to the device for the first time during the frame.
    long textureUploads = 0;
};

// Draws the scene with OpenGL ES 2, every node as the engine's data describes it: sprites (whole
// textures, sub-rectangles and frames, flipped, tinted, faded, with their blend functions),
// nine-slices, colour layers, labels (FreeType glyphs in an atlas, laid out by the same metrics
// and line origins as the label's own layout, with outline and shadow), draw nodes, particles,
// clipping nodes and clipping scroll views (one stencil bit per nesting level, up to eight), and
// render textures as frame buffers. Alpha is premultiplied on the device
// (engine/render/PremultipliedAlpha.h). Consecutive triangles with the same texture, blend and
// clip go out in one draw call.
//
// The screen is the context's frame buffer; the GL view's viewport maps the design resolution onto
// it. Pictures are uploaded once, on first use, and their device copies belong to the engine's
// textures, so they are released with the texture cache. The context must stay current on this
// thread while the renderer lives; it is passed in, so a window can stand where the off-screen
// context stands in the host and the tests.
class GlesRenderer : public Renderer {
public:
    // Null, with the reason in `error`, when the shaders cannot be built.
    static std::unique_ptr<GlesRenderer> create(GlContext& context, std::string* error = nullptr);
    ~GlesRenderer() override;
    GlesRenderer(const GlesRenderer&) = delete;
    GlesRenderer& operator=(const GlesRenderer&) = delete;

    void beginFrame() override;
    void endFrame() override;
    // Plain nodes, layers and scenes have nothing of their own to draw.
    void drawNode(Node*, const Affine&) override {}
    void drawSprite(Sprite* sprite, const Affine& world) override;
    void drawNineSlice(NineSliceSprite* sprite, const Affine& world) override;
    void drawColorLayer(ColorLayer* layer, const Affine& world) override;
    void drawLabel(Label* label, const Affine& world) override;
    void drawShapes(DrawNode* shapes, const Affine& world) override;
    void drawParticles(ParticleSystem* particles, const Affine& world) override;
    void drawRenderTexture(RenderTexture* target, const Affine& world) override;

    void pushClip(ClippingNode* clip, const Affine& world) override;
    void pushClipRect(const Rect& rect, const Affine& world) override;
    void popClip() override;

    void beginTarget(Texture* target, bool clear, const RgbaF& clearColor) override;
    void endTarget() override;
    bool readTarget(Texture* target, DecodedImage& out) override;

    // The last frame drawn on the screen, rows from the top, opaque.
    bool readScreen(DecodedImage& out);
    // Waits until the device has drawn everything sent so far (a software device draws behind the
    // calls; benchmarks time whole frames).
    void finish();
    // The last finished frame.
    const FrameStats& frameStats() const { return lastFrame_; }
    // Device copies of pictures alive now.
    std::size_t liveTextureCount() const { return live_.size(); }
    long textureUploads() const { return uploads_; }

    // Called by a texture's device copy when the texture goes.
    void release(GlTexture* texture);

private:
    struct Target {
        unsigned framebuffer = 0;
        int width = 0, height = 0;
        Rect viewport;
        Size2 points;  // what the viewport shows, in points
        float pixelsPerPoint = 1;
        GlTexture* texture = nullptr;  // null: the screen
        std::vector<bool> clips;       // per push: whether it took a stencil bit
        bool discard = false;          // a target that cannot be drawn: everything goes nowhere
    };

    explicit GlesRenderer(GlContext& context);
    bool init(std::string* error);

    GlTexture* deviceTexture(Texture* texture);
    GlTexture* targetTexture(Texture* texture);
    GlTexture* ownHandle(Texture* texture) const;
    // Makes the GL texture `name` the texture's device copy, owned by this renderer.
    GlTexture* adopt(Texture* texture, unsigned name, int width, int height);
    void deleteDeviceObjects(GlTexture* texture);
    void bindTarget(const Target& target);
    void applyStencil();
    int activeClips() const;
    bool discarding() const { return !targets_.empty() && targets_.back().discard; }
    bool beginStencil(bool inverted);
    void endStencil();
    void flush();
    void uploadGlyphPages();
    BatchState stateFor(unsigned texture, const BlendFunc& blend) const;
    void quad(const Affine& world, const Rect& local, float u0, float v0, float u1, float v1,
              const RgbaF& color);
    float pixelsPerPoint(const Affine& world) const;
    bool readFramebuffer(unsigned framebuffer, int width, int height, DecodedImage& out);

    GlContext& context_;
    GlBatch batch_;
    unsigned white_ = 0;
    int maxTextureSide_ = 2048;
    std::vector<Target> targets_;
    bool drawingStencil_ = false;
    float stencilThreshold_ = 1;
    std::unordered_set<GlTexture*> live_;
    GlyphAtlas glyphs_;
    std::vector<unsigned> glyphPages_;
    unsigned fontGeneration_ = 0;
    long uploads_ = 0;
    FrameStats frameStart_;
    FrameStats lastFrame_;
    std::vector<ShapeVertex> shapes_;
};

}  // namespace loom
