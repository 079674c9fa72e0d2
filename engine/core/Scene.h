#pragma once

#include "engine/core/Node.h"

namespace loom {

// The root of what is on screen: as large as the design resolution, placed by its corner.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    const char* typeName() const override { return "Scene"; }
};

}  // namespace loom
