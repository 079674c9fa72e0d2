/*
 * Turns a node subtree into text by a depth-first walk that appends each node to one shared string
 * before its children, so siblings appear in the order getChildren gives them.
 */
#include "engine/core/SceneDump.h"

#include <cstdio>

#include "engine/core/Node.h"

namespace loom {

namespace {
void dumpNode(const Node* node, int depth, int maxDepth, std::string& out) {
    char line[256];
    const Vec2& p = node->getPosition();
    const Size2& s = node->getContentSize();
    // snprintf cuts each piece to 255 characters, so a long type name is shortened rather than
    // written past the buffer.
    std::snprintf(line, sizeof line, "%*s%s tag=%d", depth * 2, "", node->typeName(), node->getTag());
    out += line;
    // The name goes straight into the string, so the buffer's size does not limit it.
    if (!node->getName().empty()) out += " name=\"" + node->getName() + "\"";
    std::snprintf(line, sizeof line, " pos=(%g,%g) size=(%gx%g)", p.x, p.y, s.width, s.height);
    out += line;
    if (node->getScaleX() != 1 || node->getScaleY() != 1) {
        std::snprintf(line, sizeof line, " scale=(%g,%g)", node->getScaleX(), node->getScaleY());
        out += line;
    }
    if (!node->isVisible()) out += " hidden";
    if (node->getOpacity() != 255) {
        std::snprintf(line, sizeof line, " opacity=%d", node->getOpacity());
        out += line;
    }
    out += node->describeExtra();
    out += '\n';
    // With maxDepth 0 the root is printed alone.
    if (maxDepth >= 0 && depth >= maxDepth) return;
    for (const Node* child : node->getChildren()) dumpNode(child, depth + 1, maxDepth, out);
}
}  // namespace

std::string dumpTree(const Node* root, int maxDepth) {
    std::string out;
    if (root) dumpNode(root, 0, maxDepth, out);
    return out;
}

}  // namespace loom
