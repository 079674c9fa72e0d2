/*
 * Holds the HUD's hooks as static variables and fills six of them at program start with lambdas
 * around the item bar, the toast and the board. The hooks pass plain nodes, so the lambdas that
 * work on a bar cast it back first. The option bar's hook stays empty until other code assigns it.
 */
#include "stage/GamePanelHooks.h"

#include "stage/BoardMain.h"
#include "stage/IngameItemPanel.h"
#include "stage/ItemRecommend.h"

namespace {

// Gives null for a null bar or another kind of node, and the lambdas below then do nothing.
IngameItemPanel* asItemBar(loom::Node* bar) {
    return dynamic_cast<IngameItemPanel*>(bar);
}

}  // namespace

GamePanelHooks::NodeFactory GamePanelHooks::itemBar;
std::function<void(loom::Node*)> GamePanelHooks::layoutItemBar;
std::function<void(loom::Node*, int)> GamePanelHooks::recommendItem;
std::function<void(loom::Node*)> GamePanelHooks::unrecommendItem;
GamePanelHooks::NodeFactory GamePanelHooks::recommendToast;
std::function<int(BoardMain*)> GamePanelHooks::bestItem;
GamePanelHooks::NodeFactory GamePanelHooks::optionBar;

// Replaces whatever these six hooks held, so it also restores them after a clear.
void GamePanelHooks::useItemBar() {
    itemBar = [] { return IngameItemPanel::create(); };
    layoutItemBar = [](loom::Node* bar) {
        if (IngameItemPanel* panel = asItemBar(bar)) panel->onResize();
    };
    recommendItem = [](loom::Node* bar, int itemKind) {
        if (IngameItemPanel* panel = asItemBar(bar)) panel->onItemRecommend(itemKind);
    };
    unrecommendItem = [](loom::Node* bar) {
        if (IngameItemPanel* panel = asItemBar(bar)) panel->onUnItemRecommend();
    };
    recommendToast = [] { return ItemRecommend::create(); };
    // Without a board the answer is 0, which the HUD takes as no item to suggest.
    bestItem = [](BoardMain* board) { return board ? board->getBestItem() : 0; };
}

namespace {

// Defined after the hooks above, so it runs once they exist.
const bool kItemBarInstalled = (GamePanelHooks::useItemBar(), true);

}  // namespace
