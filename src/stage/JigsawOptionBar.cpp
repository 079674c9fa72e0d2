/*
 * Creates the option panel for the jigsaw state as a plain node.
 */
#include "stage/JigsawOptionBar.h"

#include "stage/OptionPanel.h"

loom::Node* makeJigsawOptionBar() {
    return OptionPanel::create(GAME_STATE_JIGSAW);
}
