#pragma once

#include <rapidjson/document.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "stage/GridCell.h"

namespace loom {
class CustomEvent;
class DrawNode;
class Event;
class Touch;
}  // namespace loom
class BoardCursor;
class BoardInfo;
class BoardItem;
class BoardItemUse;
class StageInfo;

// The playing board of one step: lays out the quadrant's cells and clues, plays the intro that
// names the step, turns touches into strokes that fill, mark or unmark cells, shows the hints of
// the first stages, opens the tutorials and detects that the step is complete. The stage scene
// makes a new one for every step; the HUD, the item code and the stage tutorial reach the running
// board through m_Self.
class BoardMain : public loom::Node {
public:
    // Null on failure, and for a stage whose step has no cells. Becomes m_Self.
    static BoardMain* create(StageInfo* stageInfo, float width, float height, int boardSize);
    ~BoardMain() override;

    virtual bool initWithParams(StageInfo* stageInfo, float width, float height, int boardSize);
    void onEnter() override;
    void onEnterTransitionFinished() override;

    virtual void onToucheBegan(const std::vector<loom::Touch*>& touches, loom::Event* event);
    virtual void onToucheMoved(const std::vector<loom::Touch*>& touches, loom::Event* event);
    virtual void onToucheEnded(const std::vector<loom::Touch*>& touches, loom::Event* event);

    // Where the root (the cells' top-left corner) sits on the board.
    loom::Vec2 getLayerPosition() const;
    // Records the step result, locks the board and announces "stage_completed"; once per board.
    void stageComplete();
    // The item kind worth recommending to the player now, or 0.
    int getBestItem() const;
    // The column and the row the selected item is handed as its target for the cell under the
    // finger: the row broom's target lies past the row's end, the column broom's past the
    // column's, the stone's on its block's top-left cell.
    int getDiffTargetX(int column) const;
    int getDiffTargetY(int row) const;
    // Opens the stage tutorial when this stage and step have one (the first stages, and stage
    // 10 while the jigsaw gift is unclaimed).
    void onTutorialCheck();
    // The completion of every item effect: the item is given back to the bar and play goes on.
    void onItemUseCompleted();
    // The server's answer to an item use: the counts it sends replace the player's.
    static void onUpdateItems(bool ok, const rapidjson::Value& reply);
    // The effect now running, or null.
    BoardItemUse* getItemEffect() const { return itemEffect.get(); }

    int getBoardState() const { return boardState; }
    // The stage scene locks on pause and unlocks on resume; a completed step never unlocks, and
    // a resume during the intro only lets the intro finish. A resume goes back to the item being
    // aimed or played.
    void setBoardState(int state);
    bool isStepCompleted() const { return stepCompleted; }

    // Cells row-major; null outside the board.
    BoardItem* getCell(int column, int row) const;
    BoardItem* getCell(int index) const;
    const std::vector<loom::RefPtr<BoardItem>>& getCells() const { return cells; }
    // Clue set of a row (CLUE_ROW) or a column (CLUE_COLUMN); null before the intro or outside.
    BoardInfo* getClue(int clueType, int index) const;
    const std::vector<loom::RefPtr<BoardInfo>>& getClues() const { return clues; }
    BoardCursor* getCursor() const { return cursor.get(); }
    loom::Node* getRoot() const { return root.get(); }
    loom::Node* getPreview() const { return preview.get(); }
    loom::DrawNode* getStrokeDrawing() const { return strokeDrawing.get(); }
    loom::DrawNode* getTargetDrawing() const { return targetDrawing.get(); }
    loom::Node* getItemLayer() const { return itemLayer.get(); }
    loom::Node* getBoardPicture() const { return boardPicture.get(); }

    const char* typeName() const override { return "BoardMain"; }
    std::string describeExtra() const override;

    // The most recently created board while it lives; cleared when that board goes. Readers
    // check it for null before use.
    static BoardMain* m_Self;

    static constexpr float kIntroMoveTime = 0.5f;
    static constexpr float kIntroPauseTime = 0.5f;
    static constexpr float kIntroFadeTime = 0.6f;

    int boardSize = 0;
    int paintMode = 1;
    int selectedItem = -1;
    int colorType = 1;
    loom::RefPtr<StageInfo> stageInfo;
    int boardWidth = 0;
    int boardHeight = 0;
    bool touchActive = false;
    GridCell lastCell;
    GridCell strokeCell;
    int columns = 0;
    int rows = 0;
    bool freeUse = false;
    int step = 0;
    int toggleMode = 1;
    bool hintShown = false;
    int dragAxis = -1;
    int boardState = -1;
    int tutorialItem = 0;

protected:
    BoardMain() = default;
    void cleanup() override;

    void createBoard();
    void onIntro();
    void onUpdateIntro();
    void onIntroCompleted();
    void onItemTutorial(int itemKind);
    void onOpenHint();
    void onUpdateCheck();
    void onModeChangeHandler(loom::CustomEvent* event);
    void onPieceUpdate(loom::CustomEvent* event);
    void onItemUseHandler(loom::CustomEvent* event);
    void onItemUseUpdate(loom::CustomEvent* event);
    void onPreviewUpdate();
    // Every clue set hears the key; then, unless locked, the completion test.
    void infoUpdate(const std::string& cellKey);
    // The clue sets of this row and column take the theme colour, all others the plain one.
    void infoSelect(int row, int column);
    // The step is complete once every cell is done.
    void onFinishCheck();

private:
    void layOut();
    void setClueNumberSize();
    void createLayers();
    void createBoardInfo();
    void openBoard();
    void registerListeners();
    void listen(const std::string& eventName, std::function<void(loom::CustomEvent*)> handler);
    bool isLocked() const { return boardState == 4; }
    void clearDrawings();
    void outlineStroke(const GridCell& to);
    void showBlockLength(const GridCell& to);
    void dimCells();
    void cancelItem();
    // Aiming: the outline of the item's target under the finger.
    void aimAt(const GridCell& at);
    // A release while aiming: the item goes to work on a valid target, else back to the bar.
    void applyItem(const loom::Vec2& at);
    // The random view needs no aim: it picks its cells and starts at once.
    void startRandomView();
    // The effect runs on the target and the use is reported; false when no effect could start.
    bool startItemEffect(int kind, const std::vector<loom::Vec2>& targets);
    void reportItemUse(int kind);
    void forgetItemEffect();
    // A release paints the stroke; a cancelled touch only clears it.
    void endTouch(const std::vector<loom::Touch*>& touches, bool released);
    void paintStroke(const GridCell& end);
    void openCell(int column, int row);
    void startHintTimer();
    void dispatch(const char* eventName, void* data);
    loom::Vec2 toRoot(const loom::Touch* touch) const;

    loom::RefPtr<loom::Node> root;
    loom::RefPtr<loom::Node> cellLayer;
    loom::RefPtr<loom::Node> boardPicture;
    loom::RefPtr<loom::Node> clueLayer;
    loom::RefPtr<loom::DrawNode> targetDrawing;
    loom::RefPtr<loom::DrawNode> strokeDrawing;
    loom::RefPtr<loom::Node> preview;
    loom::RefPtr<loom::Node> itemLayer;
    loom::RefPtr<BoardCursor> cursor;
    loom::RefPtr<BoardItemUse> itemEffect;
    std::vector<loom::RefPtr<BoardItem>> cells;
    std::vector<loom::RefPtr<BoardInfo>> clues;
    bool laidOut = false;
    bool built = false;
    bool stepCompleted = false;
    bool introEnded = false;
    bool hintListening = false;
};
