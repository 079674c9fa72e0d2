#pragma once

#include <functional>
#include <string>

#include "core/BaseLayer.h"
#include "core/Result.h"
#include "stage/FailReason.h"
#include "stage/StageCourse.h"

namespace loom {
class CustomEvent;
class Scene;
class Sprite;
}  // namespace loom
class BasePopup;
class BoardMain;
class GamePanel;
class StageInfo;

// The main layer of the logic-stage scene: the episode background, the sketchbook that carries
// the board, the small frame with the step tabs and the previews of finished steps, and the HUD.
// It builds a new board for every step and runs the stage's course (step cleared, stage cleared,
// out of marbles, quit, pause, resume, retry) through the notices and result cards to the next
// stage or back to the map. The game manager builds it after a stage start was answered; all
// stage data comes from GameManager::stageInfo.
class StageMain : public BaseLayer {
public:
    static constexpr int kFrameOffsetX = 8;
    static constexpr float kNoticeDelay = 2.0f;
    static constexpr float kOfferDelay = 0.5f;
    static constexpr int kParticleBelowTop = 100;
    static constexpr int kMarblesBought = 3;

    // A new scene holding a new StageMain with tag 10; null on failure.
    static loom::Scene* createScene();
    static StageMain* create();
    ~StageMain() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void onResize() override;
    const char* typeName() const override { return "StageMain"; }

    // Builds the current step: a new board, the music, the tabs and previews.
    void onUpdate();
    // Draws a finished step's painting into the frame.
    void onCreatePreview(int step);

    // Close callbacks of the popups the scene opens.
    void onNoticeCompleted(Result result);
    void onStageFinished(Result result);
    void onOutofPopUpCallback(Result result);
    void onStageKeepCallback(Result result);
    void onQuitStageKeepCallback(Result result);

    // Kept for the flow's other entries; nothing calls them.
    void onNextStep();
    void onStageFinishFailed(int reason);

    BoardMain* getBoard() const { return board.get(); }
    GamePanel* getPanel() const { return panel.get(); }
    loom::Node* getHolder() const { return holder.get(); }
    loom::Node* getFrame() const { return frame.get(); }
    loom::Node* getTabHolder() const { return tabHolder.get(); }
    loom::Sprite* getBackground() const { return background.get(); }
    loom::Sprite* getSketchbook() const { return sketchbook.get(); }
    const StageCourse& getCourse() const { return course; }

    loom::RefPtr<loom::Node> holder;
    loom::RefPtr<loom::Sprite> background;
    loom::RefPtr<BoardMain> board;
    bool cleared = false;
    bool retry = false;
    int finishCount = 0;
    int failReason = FAIL_OUT_OF_PAINT;
    loom::RefPtr<loom::Sprite> sketchbook;
    loom::RefPtr<loom::Node> frame;
    loom::RefPtr<loom::Node> tabHolder;
    loom::RefPtr<GamePanel> panel;

protected:
    StageMain() = default;

    void onStageCompleted(loom::CustomEvent* event);
    void onNoticeDelayCall();
    void onOutOfPaint(loom::CustomEvent* event);
    void onDelayOutOfPaint();
    void onQuitHandler(loom::CustomEvent* event);
    void onPauseHandler(loom::CustomEvent* event);
    void onResumeHandler(loom::CustomEvent* event);
    void onRetryHandler(loom::CustomEvent* event);

private:
    void placeBackground();
    void placeHolder();
    void placeBoard();
    void buildFrame();
    void registerListeners();
    void listen(const std::string& eventName, std::function<void(loom::CustomEvent*)> handler);
    void addTabs();
    void addPreviews();
    void addStageClearParticles();
    // Shows the popup above the scene with the callback bound to this layer; without a popup the
    // callback runs at once with an empty answer, so the course never stalls.
    void showPopup(BasePopup* popup, void (StageMain::*callback)(Result), bool top = false);
    void failStage(int reason);
    void askToKeepPieces(void (StageMain::*callback)(Result));
    void leaveStage(const Result& result);
    int themeColorType() const;

    loom::RefPtr<StageInfo> stageInfo;
    StageCourse course;
    bool entered = false;
};
