/*
 * Gives each kind of node a default way to be drawn: the call is passed on to drawNode with its
 * transform unchanged, so a subclass that overrides only drawNode still sees it.
 */
#include "engine/render/Renderer.h"

#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/DrawNode.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/NineSliceSprite.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"

namespace loom {

// Turning a Sprite* into a Node* needs the full class, hence the node headers included above.
void Renderer::drawSprite(Sprite* sprite, const Affine& world) { drawNode(sprite, world); }
void Renderer::drawNineSlice(NineSliceSprite* sprite, const Affine& world) { drawNode(sprite, world); }
void Renderer::drawColorLayer(ColorLayer* layer, const Affine& world) { drawNode(layer, world); }
void Renderer::drawLabel(Label* label, const Affine& world) { drawNode(label, world); }
void Renderer::drawShapes(DrawNode* shapes, const Affine& world) { drawNode(shapes, world); }
void Renderer::drawParticles(ParticleSystem* particles, const Affine& world) { drawNode(particles, world); }
void Renderer::drawRenderTexture(RenderTexture* target, const Affine& world) { drawNode(target, world); }

}  // namespace loom
