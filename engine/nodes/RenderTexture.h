#pragma once

#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/services/ImageDecoder.h"
#include "engine/services/Texture.h"

namespace loom {

enum class PixelFormat { RGBA8888, RGB888 };
enum class DepthStencilFormat { None, Depth24Stencil8 };

// One node drawn into a render texture, as a renderer would receive it.
struct RenderedNode {
    std::string type;   // typeName()
    std::string extra;  // describeExtra(): texture, text, blend, ...
    Affine world;       // transform from the node to the texture (pixels, y up)
    Size2 size;
    uint8_t opacity = 255;
};

// Everything between one begin and its end.
struct RenderPass {
    bool cleared = false;
    RgbaF clearColor{0, 0, 0, 0};
    std::vector<RenderedNode> nodes;
};

// Draws nodes into a texture once, so a composed picture (a painted cell, a jigsaw piece, the board
// background) becomes a single texture that sprites show. It always keeps its size and a record
// of every pass; when the director has a drawing renderer, the passes are also drawn into the
// texture there and then (a frame buffer on the graphics device), so sprites show the pixels and
// `readPixels` reads them back. Use: begin or beginWithClear, render the nodes (each placed by its
// own position, in texture pixels from the bottom-left), end. Like every drawn frame buffer, the
// texture holds its bottom row first: a sprite shows it upright when flipped vertically.
class RenderTexture : public Node {
public:
    // Sizes are whole pixels; null when either is not positive.
    static RenderTexture* create(int width, int height, PixelFormat format = PixelFormat::RGBA8888,
                                 DepthStencilFormat depthStencil = DepthStencilFormat::None);
    bool init(int width, int height, PixelFormat format, DepthStencilFormat depthStencil);
    const char* typeName() const override { return "RenderTexture"; }
    std::string describeExtra() const override;

    void begin();
    void beginWithClear(float r, float g, float b, float a);
    // Draws the node and its visible subtree; false outside begin/end.
    bool render(Node* node);
    void end();
    bool isDrawing() const { return drawing_; }

    // The texture sprites show; same size, no pixels headless.
    Texture* getTexture() const { return texture_.get(); }
    PixelFormat getPixelFormat() const { return format_; }
    DepthStencilFormat getDepthStencilFormat() const { return depthStencil_; }
    const std::vector<RenderPass>& getPasses() const { return passes_; }
    // What was drawn, rows from the top (upright), straight alpha; false without a drawing
    // renderer, or when nothing has been drawn yet.
    bool readPixels(DecodedImage& out) const;

    // Placed in a scene, it shows its texture upright over its content size.
    void draw(Renderer* renderer, const Affine& transform) override;

private:
    void startPass(bool clear, const RgbaF& color);

    RefPtr<Texture> texture_;
    PixelFormat format_ = PixelFormat::RGBA8888;
    DepthStencilFormat depthStencil_ = DepthStencilFormat::None;
    std::vector<RenderPass> passes_;
    bool drawing_ = false;
};

}  // namespace loom
