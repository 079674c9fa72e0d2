#pragma once

#include "engine/core/Types.h"

namespace loom {

class ClippingNode;
class ColorLayer;
class DrawNode;
class Label;
class NineSliceSprite;
class Node;
class ParticleSystem;
class RenderTexture;
class Sprite;
class Texture;
struct DecodedImage;

// Receives the visible nodes in drawing order with their world transforms. The headless build has
// no renderer, and a recording renderer only implements `drawNode`: every kind of node reaches it
// through the defaults below. A drawing renderer (the GLES one) overrides what each kind looks
// like, the clipping and the render targets.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void beginFrame() {}
    virtual void drawNode(Node* node, const Affine& world) = 0;
    virtual void endFrame() {}

    // --- what each kind of node looks like
    virtual void drawSprite(Sprite* sprite, const Affine& world);
    virtual void drawNineSlice(NineSliceSprite* sprite, const Affine& world);
    virtual void drawColorLayer(ColorLayer* layer, const Affine& world);
    virtual void drawLabel(Label* label, const Affine& world);
    virtual void drawShapes(DrawNode* shapes, const Affine& world);
    virtual void drawParticles(ParticleSystem* particles, const Affine& world);
    // A render texture placed in the scene shows what was drawn into it, upright.
    virtual void drawRenderTexture(RenderTexture* target, const Affine& world);

    // --- clipping: every push is matched by a pop; what is drawn between shows only inside
    // A clipping node's stencil, drawn in the node's space (`world`), decides where its children show.
    virtual void pushClip(ClippingNode* /*clip*/, const Affine& /*world*/) {}
    // A rectangle in a node's space (scroll views).
    virtual void pushClipRect(const Rect& /*rect*/, const Affine& /*world*/) {}
    virtual void popClip() {}

    // --- render targets: between begin and end the visited nodes draw into the texture, whose
    // pixels are measured from the bottom-left as the nodes are placed.
    virtual void beginTarget(Texture* /*target*/, bool /*clear*/, const RgbaF& /*clearColor*/) {}
    virtual void endTarget() {}
    // The target's pixels, rows from the top of what was drawn, straight alpha; false when
    // nothing was drawn into it by this renderer.
    virtual bool readTarget(Texture* /*target*/, DecodedImage& /*out*/) { return false; }
};

}  // namespace loom
