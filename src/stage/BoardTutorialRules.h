#pragma once

#include <vector>

// Which tutorials the board opens when its intro ends: the stage tutorial's pages on the first
// stages, and the item whose tutorial is due on the stage that unlocks it.
class BoardTutorialRules {
public:
    static constexpr int kJigsawTutorialStage = 10;

    // Pages of the stage tutorial for a stage and step; empty when none is shown.
    static std::vector<int> stagePages(int stage, int step, bool jigsawGiftUnclaimed);

    // The item kind whose tutorial is due: while an overlay is up the kind already due stays;
    // otherwise the item the stage unlocks; 0 when that item is already unlocked.
    static int dueItem(bool tutorialShowing, int keptItem, int stageUnlockItem, bool itemUnlocked);
    // The item tutorial opens only for a real item on the first step; otherwise the game starts.
    static bool opensItemTutorial(int itemKind, int step) {
        return itemKind >= 1 && itemKind <= 5 && step == 1;
    }
};
