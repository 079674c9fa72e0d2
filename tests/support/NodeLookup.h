#pragma once

#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "foundation/SpriteButton.h"
#include "foundation/TextBox.h"
#include "support/PicturePath.h"

// The caption a button shows ("" without one).
inline std::string caption(const SpriteButton* button) {
    auto* box = button ? dynamic_cast<TextBox*>(button->getSheetHolder()->getChildByTag(0)) : nullptr;
    return box ? box->getText() : "";
}

// Every node under `root` of the type, depth first in child order.
template <class T>
std::vector<T*> findAll(loom::Node* root) {
    std::vector<T*> found;
    if (!root) return found;
    for (loom::Node* child : root->getChildren()) {
        if (auto* match = dynamic_cast<T*>(child)) found.push_back(match);
        for (T* deeper : findAll<T>(child)) found.push_back(deeper);
    }
    return found;
}
