#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/BaseLayer.h"
#include "core/Result.h"
#include "engine/core/Ref.h"
#include "jigsaw/JigsawGrid.h"
#include "jigsaw/PuzzleCourse.h"
#include "jigsaw/TrayLayout.h"

namespace loom {
class CustomEvent;
class Event;
class Scene;
class Sprite;
class Touch;
}  // namespace loom
class PuzzlePiece;

// The main layer of the jigsaw scene: one jigsaw of one size on a square board with a faint
// guide picture, its pieces in a tray around the board and the option bar. The player drags
// pieces home, where they snap and stay; the arrangement is saved after every snap and restored
// on the next visit. The last piece fades the board into the full picture and opens the
// completion popup, whose closing returns to the map. The game manager builds it after a jigsaw
// start was answered.
class PuzzleMain : public BaseLayer {
public:
    static constexpr int kBackgroundTag = 0;
    static constexpr int kFrameTag = 1;
    static constexpr int kJigsawGameState = 3;
    static constexpr uint8_t kGuideOpacity = 76;
    static constexpr int kOptionX = 42;
    static constexpr int kOptionY = 46;
    static constexpr int kParticleBelowTop = 100;
    static constexpr int kPlayStatePaused = 4;
    static constexpr int kPlayStatePlaying = 1;
    static constexpr float kCompleteDelay = 1.5f;
    static constexpr float kCompleteFade = 1.0f;
    static constexpr float kParticleTime = 1.0f;

    // A new scene holding a new PuzzleMain tagged 10; null on failure.
    static loom::Scene* createScene(int stage, int step);
    static PuzzleMain* create(int stage, int step);
    ~PuzzleMain() override;

    virtual bool initWithParams(int stage, int step);
    void onEnterTransitionFinished() override;
    void onResize() override;
    void onKeyReleased(loom::KeyCode code, loom::Event* event) override;
    const char* typeName() const override { return "PuzzleMain"; }

    virtual void onTouchesBegan(const std::vector<loom::Touch*>& touches, loom::Event* event);
    virtual void onTouchesMoved(const std::vector<loom::Touch*>& touches, loom::Event* event);
    virtual void onTouchesEnded(const std::vector<loom::Touch*>& touches, loom::Event* event);

    // Every unplaced piece back to its tray slot.
    void pieceArrage();
    void stageComplete();
    void onParticleHandler();
    void onStageFinished();

    const std::vector<loom::RefPtr<PuzzlePiece>>& getPieces() const { return pieces; }
    loom::Node* getBoardLayer() const { return boardLayer.get(); }
    loom::Sprite* getGuideImage() const { return guideImage.get(); }
    loom::Node* getOptionPanel() const { return optionPanel.get(); }
    const PuzzleCourse& getCourse() const { return course; }
    const JigsawGrid& getGrid() const { return grid; }
    // The key of this jigsaw size's saved arrangement in the stored settings.
    std::string boardStateKey() const;

    std::vector<loom::RefPtr<PuzzlePiece>> pieces;
    loom::RefPtr<loom::Node> boardLayer;
    loom::RefPtr<loom::Node> optionPanel;
    int cellSize = 0;
    int gridSize = 0;
    int selectedIndex = -1;
    int boardSize = 0;
    int stage = 0;
    int step = 0;
    int startTime = 0;
    loom::RefPtr<loom::Sprite> guideImage;
    int playState = -1;

protected:
    PuzzleMain() = default;

    void onImageGuideHandler(loom::CustomEvent* event);
    void onPieceArrageHadnler(loom::CustomEvent* event);
    void onQuitHandler(loom::CustomEvent* event);
    void onPauseHandler(loom::CustomEvent* event);
    void onResumeHandler(loom::CustomEvent* event);
    void onRetryHandler(loom::CustomEvent* event);

private:
    void addBackground();
    void addFrame();
    void addGuide();
    void addBoardLayer();
    void addPieces();
    void shufflePieces();
    void addOptionPanel();
    void registerListeners();
    void listen(const std::string& eventName, std::function<void(loom::CustomEvent*)> handler);
    void rescaleBoard();
    void placeBoardLayer();
    void placeOptionPanel();
    void computeBoardSize();
    // The first touch of a call, when it is the finger that holds the dragged piece.
    loom::Touch* draggingTouch(const std::vector<loom::Touch*>& touches) const;
    void dropPiece(PuzzlePiece* piece);
    void snapPiece(PuzzlePiece* piece);
    void saveBoardState();
    bool isOnScreen(const loom::Vec2& boardPoint) const;
    TrayLayout::Screen trayScreen() const;
    loom::Vec2 traySlotOf(const PuzzlePiece* piece) const;
    bool isEveryPiecePlaced() const;
    void silenceWaysOut();

    JigsawGrid grid{25};
    PuzzleCourse course;
    // The finger that lifted the dragged piece; a second finger moves nothing.
    int dragTouchId = -1;
    bool entered = false;
};
