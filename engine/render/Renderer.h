#pragma once

#include "engine/core/Types.h"

namespace loom {

class Node;

// Receives the visible nodes in drawing order with their world transforms. The headless build has
// no renderer; a real one draws what each node describes.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void beginFrame() {}
    virtual void drawNode(Node* node, const Affine& world) = 0;
    virtual void endFrame() {}
};

}  // namespace loom
