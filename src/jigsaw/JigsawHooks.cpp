/*
 * Keeps the two factory slots, empty until another screen fills them.
 */
#include "jigsaw/JigsawHooks.h"

std::function<BasePopup*(int stage, int step, int startTime)> JigsawHooks::completePuzzle;
std::function<loom::Node*(int gameState)> JigsawHooks::optionPanel;
