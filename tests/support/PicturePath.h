#pragma once

#include <string>

#include "engine/nodes/Sprite.h"
#include "engine/services/Texture.h"

// The picture a sprite shows, as its pack path ("" when it shows none): texture keys are full
// paths under the asset root, tests compare the part from "images/" on.
inline std::string picturePath(const loom::Node* node) {
    auto* sprite = dynamic_cast<const loom::Sprite*>(node);
    const loom::Texture* texture = sprite ? sprite->getTexture() : nullptr;
    if (!texture) return "";
    const std::string& key = texture->getKey();
    const std::size_t start = key.find("images/");
    return start == std::string::npos ? key : key.substr(start);
}
