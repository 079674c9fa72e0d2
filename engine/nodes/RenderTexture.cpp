/*
 * Records what is drawn into a texture and, when the director has a renderer, draws it there as
 * well. Begin opens a pass, each rendered node is visited once for the record and once for the
 * real renderer, and end closes the pass. The drawing flag guards this order: it makes a repeated
 * begin or a stray end do nothing and a render outside a pass fail.
 */
#include "engine/nodes/RenderTexture.h"

#include "engine/core/Director.h"
#include "engine/nodes/DescribeText.h"
#include "engine/render/Renderer.h"

namespace loom {

namespace {
unsigned g_renderTextureCount = 0;

// Writes down what a renderer would draw.
class PassRecorder : public Renderer {
public:
    explicit PassRecorder(RenderPass& pass) : pass_(pass) {}
    // Copies the values instead of keeping the node pointer, so the record stays valid after the
    // node changes or is destroyed.
    void drawNode(Node* node, const Affine& world) override {
        RenderedNode drawn;
        drawn.type = node->typeName();
        drawn.extra = node->describeExtra();
        drawn.world = world;
        drawn.size = node->getContentSize();
        drawn.opacity = node->getDisplayedOpacity();
        pass_.nodes.push_back(std::move(drawn));
    }

private:
    RenderPass& pass_;
};

// Null when there is no director or it has no renderer; callers then do only the bookkeeping.
Renderer* drawingRenderer() {
    Director* director = Director::peekInstance();
    return director ? director->getRenderer() : nullptr;
}
}  // namespace

RenderTexture* RenderTexture::create(int width, int height, PixelFormat format,
                                     DepthStencilFormat depthStencil) {
    if (width <= 0 || height <= 0) return nullptr;
    auto* node = new (std::nothrow) RenderTexture();
    return finishCreate(node, node && node->init(width, height, format, depthStencil));
}

bool RenderTexture::init(int width, int height, PixelFormat format, DepthStencilFormat depthStencil) {
    if (!Node::init()) return false;
    // The counter gives each texture its own key, such as render-texture:1 for the first, so equal
    // sizes do not share a name.
    texture_ =
        Texture::createBlank("render-texture:" + std::to_string(++g_renderTextureCount), width, height);
    if (!texture_) return false;
    format_ = format;
    depthStencil_ = depthStencil;
    setContentSize(Size2(float(width), float(height)));
    return true;
}

void RenderTexture::begin() {
    startPass(false, RgbaF());
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    startPass(true, RgbaF(r, g, b, a));
}

void RenderTexture::startPass(bool clear, const RgbaF& color) {
    // A second begin before end is ignored: the open pass goes on, and the new clear request is
    // dropped.
    if (drawing_) return;
    drawing_ = true;
    passes_.emplace_back();
    if (clear) {
        passes_.back().cleared = true;
        passes_.back().clearColor = color;
    }
    if (Renderer* renderer = drawingRenderer()) renderer->beginTarget(texture_.get(), clear, color);
}

bool RenderTexture::render(Node* node) {
    if (!drawing_ || !node) return false;
    // The recorder holds a reference into the pass list, which stays valid because no new pass can
    // be added while drawing.
    PassRecorder recorder(passes_.back());
    // The identity transform leaves out the node's parents, so its own position places it in the
    // texture.
    node->visit(&recorder, Affine::identity());
    if (Renderer* renderer = drawingRenderer()) node->visit(renderer, Affine::identity());
    return true;
}

void RenderTexture::end() {
    if (!drawing_) return;
    drawing_ = false;
    if (Renderer* renderer = drawingRenderer()) renderer->endTarget();
}

void RenderTexture::draw(Renderer* renderer, const Affine& transform) {
    if (renderer) renderer->drawRenderTexture(this, transform);
}

bool RenderTexture::readPixels(DecodedImage& out) const {
    // Pixels exist only on the renderer's side; the recorded passes cannot supply them.
    Renderer* renderer = drawingRenderer();
    return renderer && renderer->readTarget(texture_.get(), out);
}

std::string RenderTexture::describeExtra() const {
    std::string out = describe::field("texture", texture_->getKey());
    return out + describe::number("passes", double(passes_.size()));
}

}  // namespace loom
