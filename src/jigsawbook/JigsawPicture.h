#pragma once

#include <string>

namespace loom {
class Node;
}  // namespace loom

// A jigsaw's picture cut to a stencil: a clipping node over the stencil holding the stage's
// picture scaled, keeping its proportions, until it covers the whole stencil. The book's cards
// and the unlock and completion popups show their jigsaw through it.
class JigsawPicture {
public:
    static constexpr float kAlphaThreshold = 0.05f;

    // Null when the stencil is missing or the clipping node cannot be made; a missing picture
    // leaves the clip empty.
    static loom::Node* create(loom::Node* stencil, int stage);
    static std::string picturePath(int stage);
};
