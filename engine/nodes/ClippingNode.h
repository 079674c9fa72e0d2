#pragma once

#include "engine/core/Node.h"

namespace loom {

// Shows its children only where the stencil (a sprite, a nine-slice or any subtree) has alpha
// above the threshold, or, inverted, only where it has not: the shade of the tutorials with its
// holes, round profile pictures, pictures inside panels. The stencil is not a child: it takes part
// in enter and exit (so its actions run) but not in the tree of children.
class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    bool init() override;
    bool init(Node* stencil);
    const char* typeName() const override { return "ClippingNode"; }
    std::string describeExtra() const override;

    void setStencil(Node* stencil);
    Node* getStencil() const { return stencil_.get(); }
    // 0..1; pixels of the stencil at or below it do not count (1 counts every drawn pixel).
    void setAlphaThreshold(float threshold);
    float getAlphaThreshold() const { return alphaThreshold_; }
    void setInverted(bool inverted) { inverted_ = inverted; }
    bool isInverted() const { return inverted_; }

    // The stencil first, then the children inside (or, inverted, outside) it.
    void visit(Renderer* renderer, const Affine& parentTransform) override;

    void onEnter() override;
    void onEnterTransitionFinished() override;
    void onExit() override;
    void cleanup() override;

private:
    RefPtr<Node> stencil_;
    float alphaThreshold_ = 1;
    bool inverted_ = false;
};

}  // namespace loom
