#pragma once

#include <functional>

namespace loom {
class Node;
}
class BoardMain;

// Where the item bar, its recommendation toast and the option bar plug into the stage HUD. The
// code of those widgets registers its factories here; GamePanel places what they make and drives
// the recommendation through them. Without a factory the HUD goes on without that piece, and
// without a recommender no item is ever recommended. The item bar, its toast and the board's
// recommendation are there from the start; tests put stand-ins in their place.
class GamePanelHooks {
public:
    using NodeFactory = std::function<loom::Node*()>;

    // The row of item buttons, laid out again on every size change.
    static NodeFactory itemBar;
    static std::function<void(loom::Node* bar)> layoutItemBar;
    // The bar makes the recommended item stand out, and stops doing so.
    static std::function<void(loom::Node* bar, int itemKind)> recommendItem;
    static std::function<void(loom::Node* bar)> unrecommendItem;
    // The toast that tells the player an item would help.
    static NodeFactory recommendToast;
    // The item kind the running board would be helped by, or 0.
    static std::function<int(BoardMain* board)> bestItem;
    // The option button of the stage with its bar.
    static NodeFactory optionBar;

    // The item bar, the toast and the board's recommendation, as the game uses them.
    static void useItemBar();

    static void clear() {
        itemBar = nullptr;
        layoutItemBar = nullptr;
        recommendItem = nullptr;
        unrecommendItem = nullptr;
        recommendToast = nullptr;
        bestItem = nullptr;
        optionBar = nullptr;
    }
};
