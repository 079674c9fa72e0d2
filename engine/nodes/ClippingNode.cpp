/*
 * Draws a node's content between a clip push and pop, and carries the stencil through the node's
 * lifecycle. The stencil is retained beside the children rather than among them, so enter,
 * transition end, exit and cleanup are each forwarded to it by hand.
 */
#include "engine/nodes/ClippingNode.h"

#include "engine/nodes/DescribeText.h"
#include "engine/render/Renderer.h"

namespace loom {

ClippingNode* ClippingNode::create() {
    return createAutoreleased<ClippingNode>();
}

ClippingNode* ClippingNode::create(Node* stencil) {
    auto* node = new (std::nothrow) ClippingNode();
    return finishCreate(node, node && node->init(stencil));
}

bool ClippingNode::init() {
    return init(nullptr);
}

bool ClippingNode::init(Node* stencil) {
    if (!Node::init()) return false;
    setStencil(stencil);
    return true;
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == stencil_.get()) return;
    // Keeps the previous stencil alive until this method returns, past the assignment that drops
    // the member's reference.
    RefPtr<Node> old = stencil_;
    if (old && old->isRunning()) old->onExit();
    stencil_ = stencil;
    // A stencil set on a running node has missed onEnter, and perhaps the end of the transition,
    // so it catches up here in that order.
    if (stencil_ && running_) {
        stencil_->onEnter();
        if (enteredTransition_) stencil_->onEnterTransitionFinished();
    }
}

void ClippingNode::setAlphaThreshold(float threshold) {
    alphaThreshold_ = threshold < 0 ? 0 : threshold > 1 ? 1 : threshold;
}

void ClippingNode::visit(Renderer* renderer, const Affine& parentTransform) {
    if (!visible_) return;
    Affine world = parentTransform * getNodeToParentTransform();
    if (!renderer) return;
    // Push and pop must stay paired, or the clip would reach nodes drawn later.
    renderer->pushClip(this, world);
    visitContent(renderer, world);
    renderer->popClip();
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencil_ && !stencil_->isRunning()) stencil_->onEnter();
}

void ClippingNode::onEnterTransitionFinished() {
    Node::onEnterTransitionFinished();
    if (stencil_) stencil_->onEnterTransitionFinished();
}

void ClippingNode::onExit() {
    // The stencil leaves before the node itself, the reverse of onEnter().
    if (stencil_ && stencil_->isRunning()) stencil_->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    Node::cleanup();
    if (stencil_) stencil_->cleanup();
}

std::string ClippingNode::describeExtra() const {
    std::string out = describe::field("stencil", stencil_ ? stencil_->typeName() : "none");
    out += describe::number("alphaThreshold", alphaThreshold_);
    if (inverted_) out += " inverted";
    return out;
}

}  // namespace loom
