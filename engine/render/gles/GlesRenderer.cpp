/*
 * Turns the scene graph's draw calls into batched OpenGL ES 2 triangles. A draw method fetches a
 * device texture, sets a batch state through `stateFor` and hands over transformed, premultiplied
 * corners, mostly through `quad`; GL sees them only when the batch flushes. Code that switches the
 * target, changes clipping or rewrites a glyph page therefore flushes first, or collected
 * triangles would be drawn under the wrong state. `targets_` is a stack with the screen at the
 * bottom during a frame and render textures above it, each entry with its own clip list.
 * `beginFrame` sets up the screen entry and `endFrame` drops it, so screen drawing belongs between
 * the two.
 */
#include "engine/render/gles/GlesRenderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/DrawNode.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/NineSliceSprite.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/GlContext.h"
#include "engine/render/PremultipliedAlpha.h"
#include "engine/render/gles/GlTexture.h"
#include "engine/services/FontFace.h"
#include "engine/services/FontMetrics.h"
#include "engine/services/ImageDecoder.h"
#include "engine/services/TextLayout.h"

namespace loom {

namespace {

// GLES 2 guarantees eight stencil bits where there is a stencil at all.
constexpr int kMostClipLevels = 8;

// Clamps before scaling because converting an out-of-range float to `uint8_t` is undefined. Adding
// 0.5 rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128.
uint8_t toByte(float unit) {
    float clamped = std::min(1.0f, std::max(0.0f, unit));
    return uint8_t(clamped * 255 + 0.5f);
}

// A node's colour and opacity as the scene graph cascaded them, times a colour of its own.
RgbaF displayed(const Node* node, const RgbaF& own) {
    // Byte channels are scaled back to 0..1: an own red of 0.5 under a displayed red of 51 gives
    // 0.5 * 51 / 255 = 0.1. The result is still straight alpha; `vertex` premultiplies it.
    const Rgb8& c = node->getDisplayedColor();
    float opacity = node->getDisplayedOpacity() / 255.0f;
    return RgbaF(own.r * c.r / 255, own.g * c.g / 255, own.b * c.b / 255, own.a * opacity);
}

RgbaF unit(const Rgba8& c) {
    return RgbaF(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
}

// Transforms on the CPU, so triangles of nodes with different transforms can share one draw call.
// `straight` must not be premultiplied yet, or alpha would be applied twice.
BatchVertex vertex(const Affine& world, float x, float y, float u, float v, const RgbaF& straight) {
    Vec2 p = world.apply(Vec2(x, y));
    RgbaF c = premultiplied::vertexColor(straight.r, straight.g, straight.b, straight.a);
    return BatchVertex{p.x, p.y, u, v, toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
}

// `pixels` may be null, which reserves storage with undefined contents. The new texture stays
// bound to GL_TEXTURE_2D on return.
GLuint makeTexture(int width, int height, const void* pixels) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // The default minifying filter expects mipmaps, and without them the texture would be
    // incomplete and sample as black. Clamping is also what ES 2 requires for sides that are not
    // powers of two.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return name;
}

}  // namespace

// `owner` is null once the renderer has gone first; its destructor has already deleted the GL
// objects, so nothing is left to do.
GlTexture::~GlTexture() {
    if (owner) owner->release(this);
}

// On failure the partly built renderer is destroyed on return, so the destructor has to cope with
// whatever `init` left unset. Names still 0 are ignored by the GL delete calls.
std::unique_ptr<GlesRenderer> GlesRenderer::create(GlContext& context, std::string* error) {
    std::unique_ptr<GlesRenderer> renderer(new GlesRenderer(context));
    if (!renderer->init(error)) return nullptr;
    return renderer;
}

GlesRenderer::GlesRenderer(GlContext& context) : context_(context) {}

bool GlesRenderer::init(std::string* error) {
    if (!context_.makeCurrent()) {
        if (error) *error = "the OpenGL ES context cannot be made current";
        return false;
    }
    // Comes after `makeCurrent`, since building shaders needs a current context.
    if (!batch_.init(error)) return false;
    // One white pixel lets untextured drawing use the same textured path: sampling it leaves the
    // vertex colour unchanged.
    const uint8_t white[4] = {255, 255, 255, 255};
    white_ = makeTexture(1, 1, white);
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    maxTextureSide_ = largest > 0 ? largest : 2048;
    // Order of drawing alone decides what is on top, so no depth test. Culling must stay off
    // because a mirroring transform reverses the winding of a quad, which would then vanish.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DITHER);
    return true;
}

GlesRenderer::~GlesRenderer() {
    context_.makeCurrent();
    // Handles still belong to their textures, so only the GL objects go. Clearing `owner` on each
    // keeps its later destructor from calling back into this renderer; `live_` itself is not
    // modified during the loop.
    for (GlTexture* texture : live_) deleteDeviceObjects(texture);
    if (!glyphPages_.empty()) glDeleteTextures(GLsizei(glyphPages_.size()), glyphPages_.data());
    glDeleteTextures(1, &white_);
}

void GlesRenderer::release(GlTexture* texture) {
    // Erasing first makes a second call for the same handle do nothing. The flush must precede the
    // deletion because collected triangles may still name this texture.
    if (!live_.erase(texture)) return;
    flush();
    deleteDeviceObjects(texture);
}

void GlesRenderer::deleteDeviceObjects(GlTexture* texture) {
    if (texture->framebuffer) glDeleteFramebuffers(1, &texture->framebuffer);
    if (texture->stencil) glDeleteRenderbuffers(1, &texture->stencil);
    glDeleteTextures(1, &texture->name);
    texture->owner = nullptr;
}

// ------------------------------------------------------------------------------------ textures

// The texture's device copy when this renderer made it, else null.
GlTexture* GlesRenderer::ownHandle(Texture* texture) const {
    // The cast yields null for a handle of another kind, and the owner check rejects one made by
    // another GLES renderer, whose GL names mean nothing here.
    auto* handle = texture ? dynamic_cast<GlTexture*>(texture->getDeviceHandle()) : nullptr;
    return handle && handle->owner == this ? handle : nullptr;
}

// The texture takes ownership of the handle while `live_` keeps a plain pointer, which `release`
// removes when the handle is destroyed.
GlTexture* GlesRenderer::adopt(Texture* texture, unsigned name, int width, int height) {
    auto made = std::make_unique<GlTexture>(this, name, width, height);
    GlTexture* handle = made.get();
    live_.insert(handle);
    texture->setDeviceHandle(std::move(made));
    return handle;
}

// Uploads on first use and afterwards returns the same copy, so pixels changed later in the
// engine's texture are not sent again from here. Callers must expect null and skip the draw or
// substitute `white_`.
GlTexture* GlesRenderer::deviceTexture(Texture* texture) {
    if (!texture) return nullptr;
    if (GlTexture* handle = ownHandle(texture)) return handle;
    // A render target this renderer never drew into shows nothing, nor does a picture larger than
    // the device takes.
    int width = texture->getPixelsWide(), height = texture->getPixelsHigh();
    if (!texture->hasPixels() || width > maxTextureSide_ || height > maxTextureSide_) return nullptr;
    // Works on a copy, so the engine's own pixels keep straight alpha.
    std::vector<uint8_t> pixels = texture->getPixels();
    premultiplied::premultiply(pixels);
    GlTexture* handle = adopt(texture, makeTexture(width, height, pixels.data()), width, height);
    ++uploads_;
    return handle;
}

// A render target's texture with its frame buffer, made on its first pass.
GlTexture* GlesRenderer::targetTexture(Texture* texture) {
    GlTexture* handle = ownHandle(texture);
    if (handle && handle->framebuffer) return handle;
    int width = texture->getPixelsWide(), height = texture->getPixelsHigh();
    // No pixels are supplied, so the contents are undefined until the first clear in
    // `beginTarget`.
    if (!handle) handle = adopt(texture, makeTexture(width, height, nullptr), width, height);
    glGenFramebuffers(1, &handle->framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, handle->framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, handle->name, 0);
    return handle;
}

// ------------------------------------------------------------------------------------- targets

void GlesRenderer::bindTarget(const Target& target) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(GLint(std::lround(target.viewport.origin.x)), GLint(std::lround(target.viewport.origin.y)),
               GLsizei(std::lround(target.viewport.size.width)),
               GLsizei(std::lround(target.viewport.size.height)));
    batch_.setProjection(target.points.width, target.points.height);
    applyStencil();
}

void GlesRenderer::beginFrame() {
    context_.makeCurrent();
    Director* director = Director::getInstance();
    GLView* view = director->getGLView();
    Size2 design = director->getWinSize();
    Size2 frame = view ? view->getFrameSize() : design;
    context_.fitScreen(int(std::lround(frame.width)), int(std::lround(frame.height)));
    Target screen;
    screen.framebuffer = context_.screenFramebuffer();
    screen.width = context_.screenWidth();
    screen.height = context_.screenHeight();
    // Frame units are converted to real pixels, as the context's screen may differ in size from
    // the frame. With a frame 400 wide on a screen of 800, `sx` is 2; a viewport 400 wide becomes
    // 800 pixels, and a design width of 200 then gives 4 pixels per point.
    float sx = frame.width > 0 ? float(screen.width) / frame.width : 1;
    float sy = frame.height > 0 ? float(screen.height) / frame.height : 1;
    Rect viewport = view ? view->getViewportRect() : Rect(0, 0, frame.width, frame.height);
    screen.viewport = Rect(viewport.origin.x * sx, viewport.origin.y * sy, viewport.size.width * sx,
                           viewport.size.height * sy);
    screen.points = design;
    screen.pixelsPerPoint = design.width > 0 ? screen.viewport.size.width / design.width : 1;
    targets_.clear();
    targets_.push_back(screen);
    bindTarget(screen);
    // Clears obey the stencil write mask, and `applyStencil` leaves it at 0 while clips are
    // active, so it is opened before clearing.
    glStencilMask(0xFF);
    glClearColor(0, 0, 0, 1);
    glClearStencil(0);
    // A clear ignores the viewport, so any bars around it turn black as well.
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // The counters run for the renderer's whole life; a frame's cost is the difference taken in
    // `endFrame`.
    frameStart_.drawCalls = batch_.drawCalls();
    frameStart_.vertices = batch_.vertices();
    frameStart_.textureUploads = uploads_;
}

void GlesRenderer::endFrame() {
    // Must come before the counters are read, or the last draw call would be missing from the
    // statistics, and before presenting, or it would be missing from the picture.
    flush();
    targets_.clear();
    lastFrame_.drawCalls = batch_.drawCalls() - frameStart_.drawCalls;
    lastFrame_.vertices = batch_.vertices() - frameStart_.vertices;
    lastFrame_.textureUploads = uploads_ - frameStart_.textureUploads;
    context_.present();
}

void GlesRenderer::beginTarget(Texture* target, bool clear, const RgbaF& color) {
    if (!target) return;
    flush();
    // A target larger than the device takes stays blank: what is rendered into it goes nowhere.
    if (target->getPixelsWide() > maxTextureSide_ || target->getPixelsHigh() > maxTextureSide_) {
        // Pushed so that the matching `endTarget` has an entry to pop. While it is on top, `quad`
        // and `drawShapes` add nothing to the batch.
        Target nowhere;
        nowhere.discard = true;
        targets_.push_back(nowhere);
        return;
    }
    context_.makeCurrent();
    GlTexture* texture = targetTexture(target);
    Target pass;
    pass.framebuffer = texture->framebuffer;
    pass.width = texture->width;
    pass.height = texture->height;
    pass.viewport = Rect(0, 0, float(texture->width), float(texture->height));
    // One point is one pixel here, which fits the default `pixelsPerPoint` of 1. The new entry has
    // no clips, so those of the outer target do not reach into this pass.
    pass.points = Size2(float(texture->width), float(texture->height));
    pass.texture = texture;
    targets_.push_back(pass);
    bindTarget(pass);
    // The first pass clears even when the caller did not ask, since fresh storage has undefined
    // contents; it then uses transparent black instead of `color`.
    if (clear || !texture->drawn) {
        RgbaF c = clear ? premultiplied::vertexColor(color.r, color.g, color.b, color.a) : RgbaF(0, 0, 0, 0);
        glClearColor(c.r, c.g, c.b, c.a);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    texture->drawn = true;
}

void GlesRenderer::endTarget() {
    // The screen entry has neither a texture nor `discard`, so an unmatched call cannot pop it.
    if (targets_.empty() || (!targets_.back().texture && !targets_.back().discard)) return;
    // Must run while the target is still bound; after the pop the triangles would land in the
    // outer target.
    flush();
    targets_.pop_back();
    if (!targets_.empty()) {
        bindTarget(targets_.back());
    } else {
        // Reached when a target was drawn outside a frame: there is no outer entry to restore, so
        // the screen buffer is bound without clipping.
        glBindFramebuffer(GL_FRAMEBUFFER, context_.screenFramebuffer());
        glDisable(GL_STENCIL_TEST);
    }
}

bool GlesRenderer::readFramebuffer(unsigned framebuffer, int width, int height, DecodedImage& out) {
    if (width <= 0 || height <= 0) return false;
    // Sends waiting triangles to the target bound now, before another frame buffer is bound for
    // reading.
    flush();
    GLint bound = 0;
    // The old binding is remembered and put back, so a read in the middle of a pass does not
    // redirect later drawing.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    std::vector<uint8_t> rows(std::size_t(width) * std::size_t(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(bound));
    // The device's rows start at the bottom.
    out.width = width;
    out.height = height;
    out.rgba.resize(rows.size());
    std::size_t stride = std::size_t(width) * 4;
    // With a height of 3, output row 0 comes from device row 2 and row 2 from device row 0.
    for (int y = 0; y < height; ++y)
        std::copy_n(rows.data() + std::size_t(height - 1 - y) * stride, stride,
                    out.rgba.data() + std::size_t(y) * stride);
    premultiplied::unpremultiply(out.rgba);
    return true;
}

bool GlesRenderer::readTarget(Texture* target, DecodedImage& out) {
    GlTexture* handle = ownHandle(target);
    // Undrawn storage holds nothing meaningful, so it is refused and `out` is left untouched.
    if (!handle || !handle->framebuffer || !handle->drawn) return false;
    return readFramebuffer(handle->framebuffer, handle->width, handle->height, out);
}

bool GlesRenderer::readScreen(DecodedImage& out) {
    context_.makeCurrent();
    if (!readFramebuffer(context_.screenFramebuffer(), context_.screenWidth(), context_.screenHeight(), out))
        return false;
    // Index 3 and every fourth byte after it are the alpha values; blending may have left them
    // below 255.
    for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
    return true;
}

void GlesRenderer::finish() {
    flush();
    glFinish();
}

// ------------------------------------------------------------------------------------ clipping

int GlesRenderer::activeClips() const {
    if (targets_.empty()) return 0;
    return int(std::count(targets_.back().clips.begin(), targets_.back().clips.end(), true));
}

// Inside every active level: all their bits set.
void GlesRenderer::applyStencil() {
    int levels = activeClips();
    if (levels == 0) {
        glDisable(GL_STENCIL_TEST);
        return;
    }
    // Two levels give mask 3: a pixel whose stencil value is 3 passes, while one with 1 is inside
    // the outer clip only and fails.
    GLuint mask = (1u << levels) - 1;
    glEnable(GL_STENCIL_TEST);
    // Ordinary drawing must not alter the masks, so stencil writes are off until the next
    // `beginStencil`.
    glStencilMask(0);
    glStencilFunc(GL_EQUAL, GLint(mask), mask);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

// Starts drawing the mask of the next level; false when there is no level to give.
bool GlesRenderer::beginStencil(bool inverted) {
    flush();
    if (targets_.empty()) return false;
    Target& target = targets_.back();
    int level = activeClips();
    // No bit is given inside another mask, on a discarded target or beyond eight levels. The push
    // is still recorded as false so that `popClip` has its entry to remove; content of a ninth
    // level is clipped by the first eight alone.
    if (drawingStencil_ || target.discard || level >= kMostClipLevels) {
        target.clips.push_back(false);
        return false;
    }
    // Made once per render target and kept. The attachment goes to the bound frame buffer, which
    // is this target's since `bindTarget`. New storage has undefined contents, hence the full
    // clear.
    if (target.texture && !target.texture->stencil) {
        glGenRenderbuffers(1, &target.texture->stencil);
        glBindRenderbuffer(GL_RENDERBUFFER, target.texture->stencil);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, target.width, target.height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  target.texture->stencil);
        glStencilMask(0xFF);
        glClearStencil(0);
        glClear(GL_STENCIL_BUFFER_BIT);
    }
    GLuint bit = 1u << level;
    glEnable(GL_STENCIL_TEST);
    // This level's bit everywhere: set when inverted (the mask clears it), clear otherwise.
    glStencilMask(bit);
    glClearStencil(inverted ? 0xFF : 0);
    glClear(GL_STENCIL_BUFFER_BIT);
    // The test fails for every fragment on purpose: the fail action GL_REPLACE then writes the
    // reference value through the mask. At level 1 the bit is 2, so a normal mask writes 2 where
    // it is drawn and an inverted one writes 0. Texels the shader discards never get this far and
    // leave the bit as cleared.
    glStencilFunc(GL_NEVER, inverted ? 0 : GLint(bit), bit);
    glStencilOp(GL_REPLACE, GL_KEEP, GL_KEEP);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    target.clips.push_back(true);
    drawingStencil_ = true;
    return true;
}

void GlesRenderer::endStencil() {
    // The mask's triangles must go out while the stencil is still writable and before colour
    // writes return.
    flush();
    drawingStencil_ = false;
    stencilThreshold_ = 1;
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    applyStencil();
}

// A stencil that is missing or hidden is an empty mask: nothing shows inside it, everything
// outside.
void GlesRenderer::pushClip(ClippingNode* clip, const Affine& world) {
    if (!beginStencil(clip->isInverted())) return;
    Node* stencil = clip->getStencil();
    // Set after `beginStencil` and reset in `endStencil`, so it affects only the mask. Visiting
    // the stencil node runs the ordinary draw methods, which pick up the threshold through
    // `stateFor`.
    stencilThreshold_ = clip->getAlphaThreshold();
    if (stencil) stencil->visit(this, world);
    endStencil();
}

// The rectangle is drawn as a transformed quad into the stencil, so it clips correctly when
// rotated, which a scissor box could not do.
void GlesRenderer::pushClipRect(const Rect& rect, const Affine& world) {
    if (!beginStencil(false)) return;
    batch_.use(stateFor(white_, BlendFunc()));
    quad(world, rect, 0, 0, 1, 1, RgbaF(1, 1, 1, 1));
    endStencil();
}

void GlesRenderer::popClip() {
    if (targets_.empty() || targets_.back().clips.empty()) return;
    // Triangles collected inside the clip have to be drawn before its bit stops counting. If the
    // entry was false the active levels do not change.
    flush();
    targets_.back().clips.pop_back();
    applyStencil();
}

// -------------------------------------------------------------------------------------- batching

BatchState GlesRenderer::stateFor(unsigned texture, const BlendFunc& blend) const {
    BatchState state;
    state.texture = texture;
    state.blend = blend;
    if (drawingStencil_) state.alphaThreshold = stencilThreshold_;
    return state;
}

void GlesRenderer::flush() {
    batch_.flush();
}

// `local` in the node's points; v0 at its top edge, v1 at its bottom.
void GlesRenderer::quad(const Affine& world, const Rect& local, float u0, float v0, float u1, float v1,
                        const RgbaF& color) {
    if (discarding()) return;
    float x0 = local.getMinX(), x1 = local.getMaxX(), y0 = local.getMinY(), y1 = local.getMaxY();
    const BatchVertex corners[4] = {
        vertex(world, x0, y0, u0, v1, color), vertex(world, x1, y0, u1, v1, color),
        vertex(world, x0, y1, u0, v0, color), vertex(world, x1, y1, u1, v0, color)};
    batch_.addQuad(corners);
}

float GlesRenderer::pixelsPerPoint(const Affine& world) const {
    float target = targets_.empty() ? 1 : targets_.back().pixelsPerPoint;
    // The root of the determinant is the average scale: 2 in both directions gives 2, and so does
    // 4 by 1. The absolute value keeps mirrored nodes from producing a negative under the root.
    return std::sqrt(std::fabs(world.a * world.d - world.b * world.c)) * target;
}

// ------------------------------------------------------------------------------------- drawing

void GlesRenderer::drawSprite(Sprite* sprite, const Affine& world) {
    GlTexture* texture = deviceTexture(sprite->getTexture());
    const Size2& size = sprite->getContentSize();
    if (!texture || size.width <= 0 || size.height <= 0) return;
    const Rect& rect = sprite->getTextureRect();
    float w = float(texture->width), h = float(texture->height);
    // The rectangle is in texture pixels: x from 32 to 64 in a texture 128 wide gives u from 0.25
    // to 0.5. Flipping swaps texture edges and leaves the geometry in place.
    float u0 = rect.getMinX() / w, u1 = rect.getMaxX() / w;
    float vTop = rect.getMinY() / h, vBottom = rect.getMaxY() / h;
    if (sprite->isFlippedX()) std::swap(u0, u1);
    if (sprite->isFlippedY()) std::swap(vTop, vBottom);
    batch_.use(stateFor(texture->name, sprite->getBlendFunc()));
    quad(world, Rect(0, 0, size.width, size.height), u0, vTop, u1, vBottom,
         displayed(sprite, RgbaF(1, 1, 1, 1)));
}

void GlesRenderer::drawNineSlice(NineSliceSprite* sprite, const Affine& world) {
    GlTexture* texture = deviceTexture(sprite->getTexture());
    if (!texture) return;
    float w = float(texture->width), h = float(texture->height);
    RgbaF color = displayed(sprite, RgbaF(1, 1, 1, 1));
    batch_.use(stateFor(texture->name, sprite->getBlendFunc()));
    for (const NineSlicePiece& piece : sprite->getPieces()) {
        if (piece.target.size.width <= 0 || piece.target.size.height <= 0) continue;
        // A stretched piece samples only its own pixels, so a border never bleeds into the
        // edge it borders; a piece drawn at its own size keeps every pixel.
        const Rect& s = piece.source;
        // For a source from x 4 to 14 stretched to 50 in a texture 100 wide, u runs from 0.045 to
        // 0.135, between the centres of the outermost pixels, so linear filtering cannot reach a
        // neighbour. A source one pixel wide or less is not inset.
        float insetX = piece.target.size.width != s.size.width && s.size.width > 1 ? 0.5f : 0;
        float insetY = piece.target.size.height != s.size.height && s.size.height > 1 ? 0.5f : 0;
        quad(world, piece.target, (s.getMinX() + insetX) / w, (s.getMinY() + insetY) / h,
             (s.getMaxX() - insetX) / w, (s.getMaxY() - insetY) / h, color);
    }
}

void GlesRenderer::drawColorLayer(ColorLayer* layer, const Affine& world) {
    const Size2& size = layer->getContentSize();
    if (size.width <= 0 || size.height <= 0) return;
    batch_.use(stateFor(white_, BlendFunc()));
    quad(world, Rect(0, 0, size.width, size.height), 0, 0, 1, 1, displayed(layer, RgbaF(1, 1, 1, 1)));
}

void GlesRenderer::drawShapes(DrawNode* shapes, const Affine& world) {
    // `shapes_` is a member so that its memory is reused from call to call; its contents matter
    // only within this method.
    shapes_.clear();
    if (discarding()) return;
    for (const DrawShape& shape : shapes->getShapes())
        ShapeTessellator::append(shape, shapes->getLineWidth(), shapes_);
    if (shapes_.empty()) return;
    batch_.use(stateFor(white_, BlendFunc()));
    // Every three vertices form a triangle, and the bound `i + 2` ignores an incomplete one. The
    // coordinates 0.5, 0.5 hit the centre of the white pixel.
    for (std::size_t i = 0; i + 2 < shapes_.size(); i += 3) {
        BatchVertex corner[3];
        for (std::size_t k = 0; k < 3; ++k) {
            const ShapeVertex& v = shapes_[i + k];
            corner[k] = vertex(world, v.position.x, v.position.y, 0.5f, 0.5f, displayed(shapes, v.color));
        }
        batch_.addTriangle(corner[0], corner[1], corner[2]);
    }
}

void GlesRenderer::drawParticles(ParticleSystem* system, const Affine& world) {
    if (system->getParticles().empty()) return;
    GlTexture* texture = system->getTexture() ? deviceTexture(system->getTexture()) : nullptr;
    // Without a usable device texture, particles appear as plain coloured squares rather than
    // disappearing.
    batch_.use(stateFor(texture ? texture->name : white_, BlendFunc()));
    for (const Particle& particle : system->getParticles()) {
        float half = system->sizeOf(particle) / 2;
        if (half <= 0) continue;
        Rect local(particle.position.x - half, particle.position.y - half, 2 * half, 2 * half);
        quad(world, local, 0, 0, 1, 1, displayed(system, system->colorOf(particle)));
    }
}

void GlesRenderer::drawRenderTexture(RenderTexture* target, const Affine& world) {
    GlTexture* texture = deviceTexture(target->getTexture());
    const Size2& size = target->getContentSize();
    if (!texture || size.width <= 0 || size.height <= 0) return;
    batch_.use(stateFor(texture->name, BlendFunc()));
    // The frame buffer's first row is the bottom of what was drawn.
    quad(world, Rect(0, 0, size.width, size.height), 0, 1, 1, 0, displayed(target, RgbaF(1, 1, 1, 1)));
}

// ---------------------------------------------------------------------------------------- labels

void GlesRenderer::uploadGlyphPages() {
    std::vector<GlyphAtlas::Page>& pages = glyphs_.pages();
    for (std::size_t i = 0; i < pages.size(); ++i) {
        GlyphAtlas::Page& page = pages[i];
        if (i >= glyphPages_.size()) {
            flush();
            glyphPages_.push_back(
                makeTexture(GlyphAtlas::kPageSize, GlyphAtlas::kPageSize, page.rgba.data()));
            page.markUploaded();
            continue;
        }
        if (!page.dirty() || page.rgba.empty()) continue;
        flush();
        glBindTexture(GL_TEXTURE_2D, glyphPages_[i]);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Only the changed rows are sent, at full width: from 10 to 14 means four rows, starting
        // 10 * `kPageSize` * 4 bytes into the page.
        const uint8_t* rows = page.rgba.data() + std::size_t(page.dirtyFrom) * GlyphAtlas::kPageSize * 4;
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, page.dirtyFrom, GlyphAtlas::kPageSize,
                        page.dirtyTo - page.dirtyFrom, GL_RGBA, GL_UNSIGNED_BYTE, rows);
        page.markUploaded();
    }
}

// Each line starts where the label's own layout puts it and each character advances by the
// metric the layout measured it with, so the glyphs fill the boxes the data describes. The
// shadow goes under the outline, the outline under the fill.
void GlesRenderer::drawLabel(Label* label, const Affine& world) {
    if (label->getLines().empty()) return;
    FontMetrics* fonts = FontMetrics::getInstance();
    // Cached glyphs belong to the fonts of an earlier generation, so a change empties the atlas
    // before any glyph is looked up.
    if (fonts->generation() != fontGeneration_) {
        glyphs_.clear();
        fontGeneration_ = fonts->generation();
    }
    float size = label->getRenderedFontSize();
    GlyphMetrics metrics = fonts->metricsFor(label->getFontFile(), size);
    if (!metrics.face || size <= 0) return;
    const FontFace& face = *metrics.face;
    // Glyphs are rasterised at their size on the target: 20 points at 2 pixels per point give 40
    // pixels and 0.5 points per pixel. When the clamp takes effect, `pointsPerPixel` absorbs the
    // difference, so the label keeps its size and only loses sharpness.
    int pixelSize = std::clamp(int(std::lround(size * pixelsPerPoint(world))), 1, GlyphAtlas::kMaxPixelSize);
    float pointsPerPixel = size / float(pixelSize);
    float ascent = float(face.ascenderUnits()) * size / float(face.unitsPerEm());
    // The width is converted from points to glyph pixels, with at least one so that a thin outline
    // does not round away: 1.5 points at 0.5 points per pixel is 3.
    int outline =
        label->hasOutline() ? std::max(1, int(std::lround(label->getOutlineWidth() / pointsPerPixel))) : 0;

    struct Pass {
        int outline;
        int blur;
        RgbaF color;
        Vec2 offset;
    };
    // The order of this list is the drawing order. The shadow reuses the outline width, so it
    // matches the silhouette of the outlined text.
    std::vector<Pass> passes;
    if (label->hasShadow()) {
        int blur = int(std::lround(float(label->getShadowBlurRadius()) / pointsPerPixel));
        const Size2& offset = label->getShadowOffset();
        passes.push_back({outline, blur, unit(label->getShadowColor()), Vec2(offset.width, offset.height)});
    }
    if (outline > 0) passes.push_back({outline, 0, unit(label->getOutlineColor()), Vec2()});
    passes.push_back({0, 0, unit(label->getTextColor()), Vec2()});

    struct Placed {
        AtlasGlyph glyph;
        Vec2 pen;
        std::size_t pass;
    };
    // All glyphs are gathered before any quad is made, because a lookup can add to the atlas; one
    // upload then covers the whole label.
    std::vector<Placed> placed;
    for (std::size_t p = 0; p < passes.size(); ++p)
        for (std::size_t line = 0; line < label->getLines().size(); ++line) {
            Vec2 pen = label->getLineOrigin(line) + passes[p].offset;
            // Moves the pen from the line's origin down to the baseline, which glyph offsets are
            // measured from.
            pen.y -= ascent;
            for (char32_t c : TextLayout::decodeUtf8(label->getLines()[line].text)) {
                const AtlasGlyph& glyph =
                    glyphs_.glyph(face, c, pixelSize, passes[p].outline, passes[p].blur);
                if (!glyph.empty()) placed.push_back({glyph, pen, p});
                // Advances even for an empty glyph such as a space, which has no quad but still
                // takes up width.
                pen.x += metrics.advance(c);
            }
        }
    uploadGlyphPages();
    const float page = float(GlyphAtlas::kPageSize);
    for (const Placed& item : placed) {
        const AtlasGlyph& g = item.glyph;
        if (std::size_t(g.page) >= glyphPages_.size()) continue;
        batch_.use(stateFor(glyphPages_[std::size_t(g.page)], BlendFunc()));
        // Offsets are glyph pixels from the pen, with `top` counted upwards. At 0.5 points per
        // pixel, a top of 30 and a height of 36 put the lower edge 3 points below the baseline.
        Rect local(item.pen.x + float(g.left) * pointsPerPixel,
                   item.pen.y + float(g.top - g.height) * pointsPerPixel, float(g.width) * pointsPerPixel,
                   float(g.height) * pointsPerPixel);
        quad(world, local, float(g.x) / page, float(g.y) / page, float(g.x + g.width) / page,
             float(g.y + g.height) / page, displayed(label, passes[item.pass].color));
    }
}

}  // namespace loom
