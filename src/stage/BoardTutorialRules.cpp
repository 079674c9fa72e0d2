/*
 * Picks tutorial pages and the due item from plain values, keeping nothing between calls.
 */
#include "stage/BoardTutorialRules.h"

std::vector<int> BoardTutorialRules::stagePages(int stage, int step, bool jigsawGiftUnclaimed) {
    if (stage == 1) {
        switch (step) {
            case 1:
                return {1, 2, 3};
            case 2:
                return {1, 2};
            case 3:
            case 4:
                return {1};
            default:
                return {};
        }
    }
    if (stage == 2 && (step == 1 || step == 2)) return {1};
    if (stage == kJigsawTutorialStage && step == 1 && jigsawGiftUnclaimed) return {1, 2};
    return {};
}

int BoardTutorialRules::dueItem(bool tutorialShowing, int keptItem, int stageUnlockItem, bool itemUnlocked) {
    const int item = tutorialShowing ? keptItem : stageUnlockItem;
    // The unlocked flag applies to a kept item as well as to the stage's own. A kind of 0 or below
    // is returned unchanged.
    if (item > 0 && itemUnlocked) return 0;
    return item;
}
