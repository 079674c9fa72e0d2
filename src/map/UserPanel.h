#pragma once

#include "engine/core/Node.h"
#include "engine/events/EventListener.h"

class PanelCounter;
class TextBox;
class UserItem;

// The player's wand, gold and jigsaw-piece counters at the top of the episode map. Each opens
// its shop; the numbers follow "update_userinfo", a growth floats up as a reward number, and the
// wand counter counts down to the next wand (or shows the unlimited time). The map creates it for
// game state 0; for another game state it builds no counters and only follows the player state.
class UserPanel : public loom::Node {
public:
    static constexpr int kMapGameState = 0;
    static constexpr const char* kWandIcon = "images/panels/icon_wand.png";
    static constexpr const char* kUnlimitedIcon = "images/panels/icon_unlimited.png";
    static constexpr const char* kGoldIcon = "images/panels/icon_gold.png";
    static constexpr const char* kPieceIcon = "images/panels/icon_puzzle.png";
    static constexpr float kRefreshInterval = 0.5f;
    // The fixed piece award of a cleared jigsaw stage, shown before the pieces found.
    static constexpr int kJigsawStageAward = 30;

    static UserPanel* create(int gameState);
    ~UserPanel() override;
    const char* typeName() const override { return "UserPanel"; }
    virtual bool initWithParams(int gameState);
    void onEnter() override;
    void update(float dt) override;

    void onUpdateUserInfo(loom::CustomEvent* event);
    // After the jigsaw-stage float: the piece counter catches up with the player's pieces.
    void updatePiece();
    void createBrushPanel();
    void createCoinPanel();
    void createPuzzlePanel();
    void onShopBrushHandler();
    void onShopGoldHandler();
    void onShopPuzzleHandler();

    // Where the counters sit and where their floats start.
    static loom::Vec2 wandCounterPosition() { return loom::Vec2(111, 0); }
    static loom::Vec2 goldCounterPosition() { return loom::Vec2(111, -65); }
    static loom::Vec2 pieceCounterPosition() { return loom::Vec2(111, -130); }
    static loom::Vec2 goldFloatPosition() { return loom::Vec2(181, -65); }
    static loom::Vec2 pieceFloatPosition() { return loom::Vec2(181, -130); }

    loom::RefPtr<TextBox> timeLabel;
    loom::RefPtr<TextBox> goldLabel;
    loom::RefPtr<TextBox> wandCountLabel;
    loom::RefPtr<TextBox> pieceLabel;
    loom::RefPtr<PanelCounter> wandButton;
    loom::RefPtr<PanelCounter> goldButton;
    loom::RefPtr<PanelCounter> pieceButton;
    loom::RefPtr<loom::Node> unlimitedIcon;
    float elapsed = 0;
    int shownGold = 0;
    int shownPieces = 0;
    int gameState = kMapGameState;
    // Pieces of the jigsaw-stage float still on their way to the counter.
    int piecesInFlight = 0;

protected:
    UserPanel() = default;

private:
    void showWandTimer();
    void showWandCount();
    void followCountdown();
    void updateGold();
    void updatePieces();
    void floatReward(int kind, int amount, const loom::Vec2& at);
    void showShop(int shopKind);

    loom::RefPtr<loom::CustomListener> userInfoListener;
    bool countersBuilt = false;
};
