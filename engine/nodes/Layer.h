#pragma once

#include "engine/core/Node.h"

namespace loom {

// A full-screen node, placed by its bottom-left corner: the base of each scene's main layer and
// of every popup.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
    const char* typeName() const override { return "Layer"; }
};

}  // namespace loom
