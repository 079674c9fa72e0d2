#pragma once

#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "stage/GameState.h"

namespace loom {
class NineSliceSprite;
class Touch;
class TouchOneListener;
}  // namespace loom
class SpriteButton;
class SpriteToggleButton;

// The bar of small buttons that slides out beside the option button in the logic stage and the
// jigsaw: music and effects switches in both, exit in the stage, guide, arrange, pause and quit in
// the jigsaw. It talks to the scenes through named events and popups only. OptionPanel owns it.
class OptionList : public loom::Node {
public:
    static constexpr float kClosedX = -470;
    static constexpr float kOpenX = 15;
    static constexpr float kCloseSeconds = 0.3f;
    static constexpr float kOpenSeconds = 0.5f;
    static constexpr int kSlideActionTag = 1;
    // Buttons on the sliding layer, by what they do.
    static constexpr int kBackgroundTag = 1;
    static constexpr int kMusicTag = 2;
    static constexpr int kEffectsTag = 3;
    static constexpr int kExitTag = 4;
    static constexpr int kGuideTag = 5;
    static constexpr int kArrangeTag = 6;
    static constexpr int kPauseTag = 7;
    static constexpr int kQuitTag = 8;

    // Null when the bar cannot be set up.
    static OptionList* create(GameState state);
    ~OptionList() override;
    const char* typeName() const override { return "OptionList"; }

    virtual bool initWithParams(GameState state);
    void onEnter() override;
    void onExit() override;

    // Opens a closed bar and closes an open one; forceClose always closes. Ignored mid-slide.
    void toggle(bool forceClose);

    void onToggleBGMHandler();
    void onToggleSoundHandler();
    void onExitHandler();
    void onGuideHandler();
    void onArrageHandler();
    void onPauseHandler();
    void onQuitHandler();
    // Kept for the scenes that once bound them; they do nothing.
    void onBtnHomeHandler() {}
    void onStageCompleted() {}

    GameState getGameState() const { return gameState; }
    bool getIsOpen() const { return isOpen; }
    bool getIsSliding() const { return isSliding; }
    loom::Node* getSlideLayer() const { return slideLayer.get(); }
    loom::NineSliceSprite* getPanelBackground() const { return panelBackground.get(); }
    SpriteButton* getButton(int tag) const;

private:
    void buildBar();
    void addSwitches();
    SpriteToggleButton* addSwitch(const char* sheet, int tag, float x, bool on);
    SpriteButton* addButton(const char* picture, int tag, float x);
    void listenForOutsideTouches();
    bool onTouchBegan(loom::Touch* touch);
    void slideTo(float x, bool opening);
    void slideFinished();
    // Both switches show the stored choices, whoever changed them last.
    void syncSwitches();

    loom::RefPtr<loom::Node> slideLayer;
    GameState gameState = GAME_STATE_STAGE;
    bool isSliding = false;
    loom::RefPtr<loom::NineSliceSprite> panelBackground;
    bool isOpen = false;
    float slideTarget = kClosedX;
    loom::RefPtr<loom::TouchOneListener> touchListener;
};
