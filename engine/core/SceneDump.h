#pragma once

#include <string>

namespace loom {

class Node;

// A text picture of a subtree, one node a line, indented by depth: type, tag, name, position,
// size, visibility, opacity and what the node shows (text, texture). Tests and the headless run
// read the screen through it.
// `maxDepth` limits how deep it goes (-1: the whole subtree).
std::string dumpTree(const Node* root, int maxDepth = -1);

}  // namespace loom
