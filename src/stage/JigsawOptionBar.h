#pragma once

namespace loom {
class Node;
}

// The option button with its bar as the jigsaw scene carries it (music, effects, guide, arrange,
// pause and quit); the scene places it. Null when it cannot be built.
loom::Node* makeJigsawOptionBar();
