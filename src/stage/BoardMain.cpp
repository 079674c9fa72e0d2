/*
 * Runs one step of a stage: it lays out the board, plays the intro, turns touches into strokes or
 * item aims, and ends the step when no cell is left to do. Setup is spread over onEnter, the end
 * of the scene transition and the intro's callbacks, and play opens once the intro is over.
 * boardState decides which input counts, while selectedItem and itemEffect carry an item from
 * choice to end. Changed cells report to the clues through infoUpdate, which leads to
 * onFinishCheck and stageComplete. Listeners may drop the board during a dispatch, so several
 * methods hold a reference to it.
 */
#include "stage/BoardMain.h"

#include <algorithm>

#include "core/GameConfig.h"
#include "core/GameManager.h"
#include "core/NetworkHandler.h"
#include "core/NetworkRequest.h"
#include "core/UserInfo.h"
#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/nodes/DrawNode.h"
#include "engine/nodes/NineSliceSprite.h"
#include "foundation/ColorUtil.h"
#include "foundation/CommonUtil.h"
#include "foundation/StringUtil.h"
#include "foundation/TextBox.h"
#include "stage/BoardBackground.h"
#include "stage/BoardCursor.h"
#include "stage/BoardHints.h"
#include "stage/BoardInfo.h"
#include "stage/BoardItem.h"
#include "stage/BoardItemUse.h"
#include "stage/BoardMetrics.h"
#include "stage/BoardPiece.h"
#include "stage/BoardState.h"
#include "stage/BoardTutorialHooks.h"
#include "stage/BoardTutorialRules.h"
#include "stage/CellStatus.h"
#include "stage/ClueRules.h"
#include "stage/ClueType.h"
#include "stage/DragAxis.h"
#include "stage/ItemAimRules.h"
#include "stage/ItemEventPair.h"
#include "stage/ItemKind.h"
#include "stage/ItemRecommendRules.h"
#include "stage/PaintMode.h"
#include "stage/StageInfo.h"
#include "stage/StrokeRules.h"

BoardMain* BoardMain::m_Self = nullptr;

namespace {

const char* const kHintTimer = "board_hint";
const char* const kUseItemCommand = "stage/postStageUseItem";
const char* const kStepLetters[] = {"A", "B", "C", "D"};
constexpr float kStrokeBorder = 4;
constexpr uint32_t kDimBorderColor = 3355443;
const loom::Vec2 kCursorOffset(-70, 50);

const char* stepLetter(int step) {
    // Steps count from 1, so step 3 gives "C"; anything outside 1 to 4 falls back to "A".
    return step >= 1 && step <= 4 ? kStepLetters[step - 1] : kStepLetters[0];
}

bool isItemUnlocked(int kind) {
    const auto& items = UserInfo::getInstance()->items;
    // The kind doubles as the index into the user's items. Slot 0 is not an item, and a slot may
    // be empty.
    return kind > 0 && kind < static_cast<int>(items.size()) && items[kind] && items[kind]->unlock;
}

int readInt(const std::string& text) {
    // Text that is not a number becomes -1, which both event handlers using this reject as out of
    // range.
    return StringUtil::isNumber(text) ? StringUtil::getStoI(text) : -1;
}

std::vector<loom::Vec2> rectangle(float left, float top, float right, float bottom) {
    // The corners run round the edge, so the polygon does not cross itself. Callers pass a bottom
    // below the top, as y falls down the board.
    return {{left, top}, {left, bottom}, {right, bottom}, {right, top}};
}

}  // namespace

BoardMain* BoardMain::create(StageInfo* info, float width, float height, int boardSize) {
    BoardMain* board = new (std::nothrow) BoardMain();
    board = loom::finishCreate(board, board && board->initWithParams(info, width, height, boardSize));
    // Published only after a successful init, so a failed create leaves the previous board in
    // place.
    if (board) m_Self = board;
    return board;
}

BoardMain::~BoardMain() {
    forgetItemEffect();
    // A newer board may already have taken the pointer, and the old one's end must not wipe it.
    if (m_Self == this) m_Self = nullptr;
}

void BoardMain::cleanup() {
    // An effect that outlives its board must not call back into it.
    forgetItemEffect();
    Node::cleanup();
}

bool BoardMain::initWithParams(StageInfo* info, float width, float height, int size) {
    if (!Node::init() || !info) return false;
    const int side = info->half;
    // The cell size follows from the space given and the stage's side. Both checks come before
    // anything shared is changed, so a failed init leaves GameConfig as it was.
    const int cell = BoardMetrics::cellSize(size, side);
    if (cell < 1) return false;
    stageInfo = info;
    boardSize = size;
    step = info->step;
    columns = side;
    rows = side;
    boardState = BOARD_NOT_READY;
    paintMode = PAINT_FILL;
    // Shared with the cells, the item effects and the drawing code here; it has to be set before
    // createBoard makes the first BoardItem, which copies it.
    GameConfig::m_CellSize = cell;
    boardWidth = columns * cell;
    boardHeight = rows * cell;
    setAnchorPoint(loom::Vec2(0, 0));
    setContentSize(loom::Size2(width, height));
    return true;
}

// ------------------------------------------------------------------------------------- layout

void BoardMain::onEnter() {
    Node::onEnter();
    // A node can enter the scene more than once, and a second layout would add a second set of
    // layers.
    if (!laidOut) layOut();
}

void BoardMain::layOut() {
    laidOut = true;
    setClueNumberSize();
    UserInfo* user = UserInfo::getInstance();
    // Theme 1 stands in when no episode is current. It has to be known before cells and clues are
    // created, as both take it as a parameter.
    colorType =
        user->currentEpisode ? GameConfig::getInstance()->getColoredType(user->getCurrentEpisode()) : 1;
    createLayers();
    cursor = BoardCursor::create();
    if (cursor) {
        cursor->setVisible(false);
        cursor->onUpdate(0);
        addChild(cursor.get(), 1);
    }
}

// Finds the longest clue among the rows and among the columns and lets BoardMetrics derive one
// size from the two. The result is shared through m_CellInfoSize, which createBoardInfo later uses
// to place the clues.
void BoardMain::setClueNumberSize() {
    int mostRowRuns = 0;
    int mostColumnRuns = 0;
    for (int line = 0; line < rows; ++line)
        mostRowRuns = std::max(mostRowRuns, ClueRules::runCount(stageInfo->getRowData(line)));
    for (int line = 0; line < columns; ++line)
        mostColumnRuns = std::max(mostColumnRuns, ClueRules::runCount(stageInfo->getColumnData(line)));
    GameConfig::m_CellInfoSize = BoardMetrics::cellInfoSize(mostRowRuns, mostColumnRuns);
}

void BoardMain::createLayers() {
    const auto topLeftAnchored = [] {
        loom::Node* layer = loom::Node::create();
        // With the anchor at the top left, the cells run to the right in positive x and down in
        // negative y. The position sums and hit tests below rely on this.
        layer->setAnchorPoint(loom::Vec2(0, 1));
        return layer;
    };
    root = topLeftAnchored();
    boardPicture = topLeftAnchored();
    cellLayer = topLeftAnchored();
    clueLayer = topLeftAnchored();
    targetDrawing = loom::DrawNode::create();
    strokeDrawing = loom::DrawNode::create();
    itemLayer = topLeftAnchored();
    preview = loom::Node::create();
    // Drawing order: background, cells, clues, item dimming, stroke outline, item effects.
    for (loom::Node* layer : {boardPicture.get(), cellLayer.get(), clueLayer.get()}) root->addChild(layer);
    root->addChild(targetDrawing.get());
    root->addChild(strokeDrawing.get());
    root->addChild(itemLayer.get());
    root->addChild(preview.get());
    // The root is a child of the board, so a point in root space plus this position is a point in
    // board space, which is how the cursor is placed.
    root->setPosition(
        BoardMetrics::rootPosition(boardWidth, boardHeight, static_cast<int>(getContentSize().height)));
    preview->setPosition(BoardMetrics::previewPosition(boardWidth, boardHeight, step));
    addChild(root.get());
}

void BoardMain::onEnterTransitionFinished() {
    Node::onEnterTransitionFinished();
    // Cells, listeners and intro are set up once, however often the scene comes back, and not
    // before the layers exist.
    if (built || !laidOut) return;
    built = true;
    createBoard();
    registerListeners();
    onIntro();
}

void BoardMain::createBoard() {
    const int cell = GameConfig::m_CellSize;
    // One set of edge shapes per cell, in the same row by row order as the cells.
    const std::vector<PuzzleInfo> edges = GameConfig::getInstance()->getPuzzleList(columns * rows, false);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // Cells are stored row by row: on a board 10 wide, column 3 of row 2 is index 23. The
            // inverse is index % columns and index / columns.
            const int index = row * columns + column;
            const std::string answer = stageInfo->getInfo(index);
            const PuzzleInfo shape = index < static_cast<int>(edges.size()) ? edges[index] : PuzzleInfo();
            BoardItem* item =
                BoardItem::create(answer, stageInfo->getPieceInfo(index), shape, index, colorType);
            if (!item) continue;
            item->setPosition(BoardMetrics::cellCentre(column, row, cell));
            // Filled pieces overlap their empty neighbours.
            cellLayer->addChild(item, StringUtil::getStoI(answer) >= 1 ? 1 : 0);
            cells.emplace_back(item);
        }
    }
    // Baked after the cells but drawn beneath them, since boardPicture is the first child of the
    // root.
    if (loom::Sprite* background = BoardBackground::bake(columns, cell)) boardPicture->addChild(background);
}

// ------------------------------------------------------------------------------------- intro

void BoardMain::onIntro() {
    loom::Node* intro = loom::Node::create();
    intro->setCascadeOpacityEnabled(true);
    intro->setContentSize(loom::Size2(static_cast<float>(boardWidth), static_cast<float>(boardHeight)));
    if (loom::NineSliceSprite* plate =
            loom::NineSliceSprite::create("images/popup/stage/cbg_step.png", loom::Rect(10, 10, 92, 92))) {
        plate->setPreferredSize(intro->getContentSize());
        intro->addChild(plate);
    }
    if (TextBox* letter = TextBox::create(boardWidth, boardHeight, "popup_txt_011", (boardWidth / 4) * 3,
                                          TEXT_CENTER, TEXT_OVERFLOW_SHRINK)) {
        letter->setText(stepLetter(step));
        intro->addChild(letter);
    }
    // The plate is built at full board size and shrunk to the preview, so that growing to scale 1
    // makes it cover the cells exactly.
    intro->setScale(static_cast<float>(BoardMetrics::kPreviewSize) / boardWidth,
                    static_cast<float>(BoardMetrics::kPreviewSize) / boardHeight);
    intro->setPosition(BoardMetrics::kPreviewSize / 2, -BoardMetrics::kPreviewSize / 2);
    preview->addChild(intro);

    const loom::Vec2 at = preview->getPosition();
    // The intro is a child of the preview, so the board's middle has to be expressed from there.
    // With a board of 400 and the preview at -100, 150, the end point is 200 + 100 = 300 across
    // and -200 - 150 = -350 down.
    const float endY = -boardHeight / 2 - at.y;
    loom::BezierConfig path;
    path.endPosition = loom::Vec2(boardWidth / 2 - at.x, endY);
    path.controlPoint1 = loom::Vec2(static_cast<float>(boardWidth / 4), 10);
    path.controlPoint2 = loom::Vec2(static_cast<float>(boardWidth / 2), endY * 0.5f);
    intro->runAction(loom::Sequence::create(
        loom::Spawn::create(loom::BezierTo::create(kIntroMoveTime, path),
                            loom::ScaleTo::create(kIntroMoveTime, 1)),
        loom::Call::create([this] { onUpdateIntro(); }), loom::Delay::create(kIntroPauseTime),
        loom::FadeOut::create(kIntroFadeTime), loom::Call::create([this] { onIntroCompleted(); })));
}

// The clues must exist before openBoard, because opening a cell reports its key to them. The
// closing check catches a step that is complete without the player's doing.
void BoardMain::onUpdateIntro() {
    createBoardInfo();
    openBoard();
    // Lines without runs complete (and grey) on any key.
    for (auto& clue : clues) clue->onUpdate("");
    onFinishCheck();
}

void BoardMain::createBoardInfo() {
    const int cell = GameConfig::m_CellSize;
    const int infoSize = GameConfig::m_CellInfoSize;
    // Columns go in before rows, and getClue counts on that order. The tags differ too: on a 10 x
    // 10 board columns carry 0 to 9 and rows 10, 20, 30 and so on.
    for (int column = 0; column < columns; ++column) {
        BoardInfo* clue = BoardInfo::create(
            CLUE_COLUMN, column, ClueRules::splitRunList(stageInfo->getColumnData(column)), colorType);
        if (!clue) continue;
        // Centred over its column and clear of the cells: with cells of 40 and an info size of 60,
        // column 2 sits at 99.5, 35. Rows mirror this to the left, so row 2 sits at -35, -99.5.
        clue->setPosition(column * cell + cell / 2 - 0.5f, static_cast<float>(infoSize / 2 + 5));
        clueLayer->addChild(clue, 0, column);
        clues.emplace_back(clue);
    }
    for (int row = 0; row < rows; ++row) {
        BoardInfo* clue =
            BoardInfo::create(CLUE_ROW, row, ClueRules::splitRunList(stageInfo->getRowData(row)), colorType);
        if (!clue) continue;
        clue->setPosition(static_cast<float>(-(infoSize / 2) - 5), -(row * cell + cell / 2) + 0.5f);
        clueLayer->addChild(clue, 0, columns * (row + 1));
        clues.emplace_back(clue);
    }
}

void BoardMain::openBoard() {
    for (int index = 0; index < static_cast<int>(cells.size()); ++index) {
        // Cells the stage already counts as opened get their content without sound or event, and
        // the clues hear of them as if they had just been reached.
        if (!stageInfo->checkOpened(step, index)) continue;
        cells[index]->openItem();
        infoUpdate(ClueRules::cellKey(index % columns, index / columns));
    }
}

void BoardMain::onIntroCompleted() {
    // Rebuilding the preview also removes the faded intro, which is one of its children.
    onPreviewUpdate();
    // Set before the early return below; from here on setBoardState lets a resume open play.
    introEnded = true;
    // A step already complete stays locked: no play, no tutorial, no clock.
    if (stepCompleted) return;
    // A pause that came during the intro holds until its resume.
    if (boardState != BOARD_LOCKED) boardState = BOARD_PAINTING;

    const int stage = stageInfo->stage;
    onTutorialCheck();
    if (BoardHints::hasHints(stage)) {
        startHintTimer();
        if (!hintListening) {
            hintListening = true;
            // Any announced cell change puts the hint off again. The flag keeps a second pass from
            // adding a second listener.
            listen("update_board_item", [this](loom::CustomEvent*) { onUpdateCheck(); });
        }
    }

    const int unlockItem = GameConfig::getInstance()->getStageUnlockItem(stage);
    // In tutorial mode the item already set is the one in question, otherwise the one this stage
    // unlocks; dueItem then decides with its unlock state.
    const int candidate = GameConfig::m_IsTutorial ? tutorialItem : unlockItem;
    tutorialItem = BoardTutorialRules::dueItem(GameConfig::m_IsTutorial, tutorialItem, unlockItem,
                                               isItemUnlocked(candidate));
    onItemTutorial(tutorialItem);
}

void BoardMain::onTutorialCheck() {
    const std::vector<int> pages =
        BoardTutorialRules::stagePages(stageInfo->stage, step, UserInfo::getInstance()->isGetPuzzleGift());
    // The hook may be unset and may return null; in both cases the step goes on without a
    // tutorial.
    if (pages.empty() || !BoardTutorialHooks::stageTutorial) return;
    if (loom::Node* tutorial = BoardTutorialHooks::stageTutorial(pages))
        GameManager::getInstance()->showTutorial(tutorial);
}

// Either hands over to an item tutorial or raises game_start. A missing hook, or one that returns
// nothing, falls through to the event, so the game still starts.
void BoardMain::onItemTutorial(int itemKind) {
    if (BoardTutorialRules::opensItemTutorial(itemKind, stageInfo->step) &&
        BoardTutorialHooks::itemTutorial) {
        // The item tutorial starts the game itself once the item is used.
        if (loom::Node* tutorial = BoardTutorialHooks::itemTutorial(itemKind)) {
            GameManager::getInstance()->showTutorial(tutorial);
            return;
        }
    }
    dispatch("game_start", nullptr);
}

// ------------------------------------------------------------------------------------- hints

void BoardMain::startHintTimer() {
    // Dropping the pending timer first makes every restart wait the whole delay again.
    unschedule(kHintTimer);
    scheduleOnce([this](float) { onOpenHint(); }, BoardHints::kHintDelay, kHintTimer);
}

void BoardMain::onOpenHint() {
    // From now on onUpdateCheck leaves the timer alone.
    hintShown = true;
    if (isLocked() || !stageInfo) return;
    const BoardHints::Lines lines = BoardHints::linesFor(stageInfo->stage, step);
    for (int row : lines.rows)
        if (BoardInfo* clue = getClue(CLUE_ROW, row)) clue->onHint(false, false);
    for (int column : lines.columns)
        if (BoardInfo* clue = getClue(CLUE_COLUMN, column)) clue->onHint(false, false);
}

void BoardMain::onUpdateCheck() {
    if (!hintShown) startHintTimer();
}

// ------------------------------------------------------------------------------------- events

void BoardMain::registerListeners() {
    // These are registered after createBoard, so no handler meets a board that is still without
    // cells.
    listen("mode_change", [this](loom::CustomEvent* event) { onModeChangeHandler(event); });
    listen("item_use", [this](loom::CustomEvent* event) { onItemUseHandler(event); });
    listen("update_item_use", [this](loom::CustomEvent* event) { onItemUseUpdate(event); });
    listen("update_piece", [this](loom::CustomEvent* event) { onPieceUpdate(event); });

    loom::TouchAllListener* touches = loom::TouchAllListener::create();
    touches->onTouchesBegan = [this](const std::vector<loom::Touch*>& all, loom::Event* event) {
        onToucheBegan(all, event);
    };
    touches->onTouchesMoved = [this](const std::vector<loom::Touch*>& all, loom::Event* event) {
        onToucheMoved(all, event);
    };
    touches->onTouchesEnded = [this](const std::vector<loom::Touch*>& all, loom::Event* event) {
        onToucheEnded(all, event);
    };
    // The system took the touch away: the stroke ends as if released off the cells.
    touches->onTouchesCancelled = [this](const std::vector<loom::Touch*>& all, loom::Event*) {
        endTouch(all, false);
    };
    // Scene graph priority ties the touch listener to this node's place in the drawing order.
    getEventDispatcher()->addListenerWithSceneGraphPriority(touches, this);
}

void BoardMain::listen(const std::string& eventName, std::function<void(loom::CustomEvent*)> handler) {
    CommonUtil::listenWhileRunning(this, eventName, std::move(handler));
}

void BoardMain::dispatch(const char* eventName, void* data) {
    getEventDispatcher()->dispatchCustomEvent(eventName, data);
}

void BoardMain::onModeChangeHandler(loom::CustomEvent* event) {
    const int* mode = event ? static_cast<const int*>(event->getUserData()) : nullptr;
    // PAINT_UNMARK is refused here: it is not a mode the player picks but one that onToucheBegan
    // derives from the first cell of a stroke.
    if (!mode || (*mode != PAINT_FILL && *mode != PAINT_MARK)) return;
    toggleMode = *mode;
    paintMode = *mode;
    // Passing 0 or -1 tells the cursor which of the two modes is on; during a fill stroke
    // showBlockLength replaces it with a length.
    if (cursor) cursor->onUpdate(*mode == PAINT_FILL ? 0 : -1);
}

void BoardMain::onPieceUpdate(loom::CustomEvent* event) {
    const int* index = event ? static_cast<const int*>(event->getUserData()) : nullptr;
    if (!index || *index < 0 || *index >= static_cast<int>(cells.size())) return;
    // Pieces are collected on every tenth stage: 10, 20, 30.
    if (stageInfo->stage % 10 != 0) return;
    BoardPiece* piece = BoardPiece::create(1);
    if (!piece) return;
    const int cell = GameConfig::m_CellSize;
    // The casts cut the half point towards zero. With cells of 40 on a board 10 wide, index 23
    // gives 139.5 and -100.5, so the piece sits at 139, -100.
    piece->setPosition(static_cast<float>(static_cast<int>(cell / 2 + (*index % columns) * cell - 0.5f)),
                       static_cast<float>(static_cast<int>(-cell / 2 - (*index / rows) * cell - 0.5f)));
    targetDrawing->addChild(piece);
    stageInfo->pieceCount += 1;
}

// ------------------------------------------------------------------------------------- touches

loom::Vec2 BoardMain::toRoot(const loom::Touch* touch) const {
    // Root space has its origin at the top left of the cells, so the clues lie at negative x or
    // positive y.
    return root->convertToNodeSpace(touch->getLocation());
}

void BoardMain::onToucheBegan(const std::vector<loom::Touch*>& touches, loom::Event*) {
    if (!built || touches.empty() || boardState == BOARD_NOT_READY || isLocked()) return;
    // Forgetting the last cell makes the first move count as a new one even if it stays where the
    // finger came down.
    lastCell = GridCell();
    const loom::Vec2 at = toRoot(touches.front());
    if (!BoardMetrics::isOnBoardArea(at, boardWidth, boardHeight)) return;
    // Marks a touch that began on the board. Painting moves and releases without it are ignored,
    // so a finger sliding in from elsewhere paints nothing.
    touchActive = true;
    if (at.x < 0 || at.y > 0) {
        // A stroke begun on the clues has no cell to start from.
        strokeCell = GridCell();
        return;
    }
    strokeCell = BoardMetrics::cellAt(cellLayer->convertToNodeSpace(touches.front()->getLocation()),
                                      GameConfig::m_CellSize, columns, rows);
    if (paintMode == PAINT_MARK || paintMode == PAINT_UNMARK) {
        BoardItem* first = getCell(strokeCell.column, strokeCell.row);
        // The first cell decides for the whole stroke: starting on a blank one clears marks,
        // starting elsewhere sets them. A later stroke decides afresh, so PAINT_UNMARK does not
        // stick.
        paintMode = first && first->getStatus() == CELL_BLANK ? PAINT_UNMARK : PAINT_MARK;
        if (cursor) cursor->onUpdate(-1);
    }
}

void BoardMain::onToucheMoved(const std::vector<loom::Touch*>& touches, loom::Event*) {
    if (!built || touches.empty()) return;
    // Aiming does not ask for touchActive, so a finger that came from outside the board can still
    // aim an item.
    const bool painting = boardState == BOARD_PAINTING && touchActive;
    const bool aiming = boardState == BOARD_ITEM_AIMING;
    if (!painting && !aiming) return;
    const loom::Vec2 at = cellLayer->convertToNodeSpace(touches.front()->getLocation());
    if (!BoardMetrics::isOnCells(at, boardWidth, boardHeight)) {
        // aimAt has wiped the dimming, so leaving the cells puts it back, once per exit, because
        // lastCell is cleared afterwards.
        if (aiming && !lastCell.isNone()) dimCells();
        if (painting) {
            strokeDrawing->clear();
            // Coming back onto the cells lets the stroke choose its direction anew, still from the
            // same start cell.
            dragAxis = DRAG_NONE;
            if (cursor) cursor->setVisible(false);
        }
        lastCell = GridCell();
        return;
    }
    // The cursor is a child of the board and not of the root, hence the added root position. The
    // offset moves it up and to the left of the finger.
    if (cursor) cursor->setPosition(root->getPosition() + toRoot(touches.front()) + kCursorOffset);
    const GridCell reached = BoardMetrics::cellAt(at, GameConfig::m_CellSize, columns, rows);
    // Moves inside one cell shift the cursor and stop here; outlines, clues and counts change with
    // the cell.
    if (reached == lastCell) return;
    if (aiming) aimAt(reached);
    if (painting) {
        // Worked out from the axis so far, the start cell and the cell reached; until it is
        // settled there is neither outline nor visible cursor.
        dragAxis = StrokeRules::nextAxis(dragAxis, strokeCell, reached);
        strokeDrawing->clear();
        infoSelect(reached.row, reached.column);
        if (cursor) cursor->setVisible(dragAxis != DRAG_NONE);
        if (dragAxis != DRAG_NONE) {
            outlineStroke(reached);
            if (paintMode == PAINT_FILL) showBlockLength(reached);
        }
    }
    lastCell = reached;
}

void BoardMain::onToucheEnded(const std::vector<loom::Touch*>& touches, loom::Event*) {
    endTouch(touches, true);
}

// Ends a stroke or an aim. A release paints the stroke or applies the item, while a cancelled
// touch paints nothing and gives the item back. The reset afterwards runs in both cases, even if
// the stroke has just completed the step.
void BoardMain::endTouch(const std::vector<loom::Touch*>& touches, bool released) {
    if (!built || touches.empty() || boardState == BOARD_NOT_READY || isLocked()) return;
    if (boardState == BOARD_PAINTING && !touchActive) return;
    const loom::Vec2 at = cellLayer->convertToNodeSpace(touches.front()->getLocation());
    loom::RefPtr<BoardMain> keepAlive(this);
    if (released && boardState == BOARD_PAINTING && BoardMetrics::isOnCells(at, boardWidth, boardHeight))
        paintStroke(BoardMetrics::cellAt(at, GameConfig::m_CellSize, columns, rows));

    // Read after the stroke has been painted, because its events can change the state.
    const bool aiming = boardState == BOARD_ITEM_AIMING;
    clearDrawings();
    if (aiming && released)
        applyItem(at);
    else if (aiming)
        cancelItem();
    // The axis can be reset only now, as paintStroke needs it to find the path.
    dragAxis = DRAG_NONE;
    lastCell = GridCell();
    if (cursor) cursor->setVisible(false);
    touchActive = false;
    for (auto& clue : clues) clue->select(false);
    onPreviewUpdate();
    // Painting or applying may have locked the board through a listener, and then the check is
    // left out.
    if (!isLocked()) onFinishCheck();
}

// Walks from the start cell along the drag axis and hands the mode to one cell after another. The
// callback returns true to stop the walk, which it does on a missing cell, on a wrong one, or once
// the board is locked, so one stroke cannot run up several wrong fills.
void BoardMain::paintStroke(const GridCell& end) {
    const std::vector<GridCell> path = StrokeRules::walk(strokeCell, end, dragAxis);
    loom::RefPtr<BoardMain> keepAlive(this);
    StrokeRules::applyWalk(path, [this](const GridCell& at) {
        BoardItem* item = getCell(at.column, at.row);
        if (!item) return true;
        // Moves the stroke's start along, so it stays on the last cell handled.
        strokeCell = at;
        item->onUpdate(paintMode, false);
        // Blank answers pass this test too, so a mark on one also sends its key to the clues.
        if (item->checkFinish()) infoUpdate(ClueRules::cellKey(at.column, at.row));
        // Once the step is complete (or play paused) the rest of the stroke must not cost anything.
        return item->isWrong() || isLocked();
    });
}

void BoardMain::infoSelect(int row, int column) {
    for (auto& clue : clues) {
        // Row 2 and column 2 share an index, so the type has to match as well. A finger on a cell
        // lights one clue of each type and switches the others off.
        const bool onLine = (clue->clueType == CLUE_ROW && clue->index == row) ||
                            (clue->clueType == CLUE_COLUMN && clue->index == column);
        clue->select(onLine);
    }
}

void BoardMain::clearDrawings() {
    targetDrawing->clear();
    strokeDrawing->clear();
}

// Frames the box from the start cell to the cell reached, whichever of them is further left or up.
// With cells of 40, a drag from column 5 back to column 2 in row 1 gives left 80, right 240, top
// -40 and bottom -80. The + 1 takes in the far cell's whole width.
void BoardMain::outlineStroke(const GridCell& to) {
    const float cell = static_cast<float>(GameConfig::m_CellSize);
    const float left = std::min(strokeCell.column, to.column) * cell;
    const float right = (std::max(strokeCell.column, to.column) + 1) * cell;
    const float top = -std::min(strokeCell.row, to.row) * cell;
    const float bottom = -(std::max(strokeCell.row, to.row) + 1) * cell;
    const loom::RgbaF theme = ColorUtil::getHexToColor4F(GameConfig::getInstance()->getColored(colorType));
    strokeDrawing->drawPolygon(rectangle(left, top, right, bottom), loom::RgbaF(0, 0, 0, 0), kStrokeBorder,
                               theme);
}

// Collects the statuses of the complete row or column through the start cell, not just the dragged
// part, and lets StrokeRules work out the length the cursor shows. A missing cell counts as
// CELL_EMPTY.
void BoardMain::showBlockLength(const GridCell& to) {
    std::vector<int> line;
    const bool alongRow = dragAxis == DRAG_ROW;
    const int length = alongRow ? columns : rows;
    for (int at = 0; at < length; ++at) {
        const BoardItem* item = alongRow ? getCell(at, strokeCell.row) : getCell(strokeCell.column, at);
        line.push_back(item ? item->getStatus() : CELL_EMPTY);
    }
    const int from = alongRow ? strokeCell.column : strokeCell.row;
    const int until = alongRow ? to.column : to.row;
    if (cursor) cursor->onUpdate(StrokeRules::blockLength(line, from, until));
}

// ------------------------------------------------------------------------------------- progress

void BoardMain::infoUpdate(const std::string& cellKey) {
    // The key goes to every clue, and each one decides for itself whether the cell lies on its
    // line.
    for (auto& clue : clues) clue->onUpdate(cellKey);
    if (!isLocked()) onFinishCheck();
}

void BoardMain::onFinishCheck() {
    // Without the test for cells, a board still empty would pass the loop below and complete at
    // once.
    if (stepCompleted || cells.empty()) return;
    for (const auto& item : cells)
        if (!item->checkFinish()) return;
    stageComplete();
}

void BoardMain::stageComplete() {
    if (stepCompleted) return;
    // Set before anything is dispatched, so a listener that leads back into a finish check cannot
    // complete the step twice.
    stepCompleted = true;
    loom::RefPtr<BoardMain> keepAlive(this);
    std::string result;
    // One letter per cell in storage order: a 2 x 2 board painted on its diagonal gives "1BB1".
    for (const auto& item : cells) result += item->getSquareType();
    // Steps count from 1 and the list from 0. A step the list has no place for is left out rather
    // than written past the end.
    if (step >= 1 && step <= static_cast<int>(stageInfo->stepResults.size()))
        stageInfo->stepResults[step - 1] = result;
    // Locked before the events go out, so the listeners already find a board that takes no more
    // input.
    boardState = BOARD_LOCKED;
    dispatch("stage_completed", nullptr);
    dispatch("item_unused", nullptr);
    if (cursor) {
        cursor->unUseItem();
        cursor->setVisible(false);
    }
}

void BoardMain::setBoardState(int state) {
    // A completed step accepts nothing but the lock. For an open one, a wish to paint may be
    // redirected below; the first rule that applies turns the state into something else, so the
    // later ones no longer match. The running effect has to be tested before the selected item, as
    // both are set while it runs.
    if (stepCompleted && state != BOARD_LOCKED) return;
    // A resume before the intro ends must not open play: the clues are not there yet, and a touch
    // would clear the preview and with it the intro that starts the game.
    if (!introEnded && state == BOARD_PAINTING) state = BOARD_NOT_READY;
    // A pause in the middle of an item must not lose it: an effect that was running goes on
    // opening its cells, an item being aimed stays aimed.
    if (state == BOARD_PAINTING && itemEffect) state = BOARD_ITEM_EFFECT;
    if (state == BOARD_PAINTING && isStageItem(selectedItem)) state = BOARD_ITEM_AIMING;
    boardState = state;
}

void BoardMain::onPreviewUpdate() {
    if (!preview) return;
    // Rebuilt from nothing, so it can be called at any time after a change. It would also take
    // away an intro still in progress.
    preview->removeAllChildren();
    const float side = BoardMetrics::previewCell(columns, rows);
    for (int index = 0; index < static_cast<int>(cells.size()); ++index) {
        loom::Node* square = cells[index]->getSquareTexture();
        // Cells that are not painted give no square and leave a gap.
        if (!square) continue;
        // Squares come 50 wide, so a preview cell of 10 needs a scale of 0.2.
        square->setScale(side / 50);
        square->setPosition(BoardMetrics::previewSquare(index % columns, index / columns, columns, rows));
        preview->addChild(square);
    }
}

// ------------------------------------------------------------------------------------- items

void BoardMain::onItemUseHandler(loom::CustomEvent* event) {
    const auto* pair = event ? static_cast<const ItemEventPair*>(event->getUserData()) : nullptr;
    // An item can be chosen while painting or while another is being aimed, but not during an
    // effect or a lock.
    if (!pair || (boardState != BOARD_PAINTING && boardState != BOARD_ITEM_AIMING)) return;
    const int kind = readInt(pair->first);
    if (kind < 1 || kind > 5) return;
    if (pair->second == "1") freeUse = true;
    // Choosing the item already in hand puts it down again and returns to painting.
    if (kind == selectedItem) {
        boardState = BOARD_PAINTING;
        selectedItem = -1;
        clearDrawings();
        if (cursor) cursor->unUseItem();
        return;
    }
    boardState = BOARD_ITEM_AIMING;
    selectedItem = kind;
    // The random view needs no aiming and starts straight away. The other kinds dim the cells and
    // wait for the finger to be lifted.
    if (kind == ITEM_RANDOM_VIEW) {
        startRandomView();
    } else {
        clearDrawings();
        dimCells();
        if (cursor) cursor->useItem(kind);
    }
    onPreviewUpdate();
}

void BoardMain::startRandomView() {
    std::vector<bool> usable;
    usable.reserve(cells.size());
    // Kept in storage order, so a chosen position is also a cell index: 23 on a board 10 wide
    // flies to column 3, row 2.
    for (const auto& item : cells) usable.push_back(item->usableRandomView());
    const std::vector<int> chosen =
        ItemAimRules::randomViewTargets(usable, [] { return CommonUtil::getRandom(1, 100); });
    // Nothing left to find: the item stays selected until the next release gives it back.
    if (chosen.empty()) return;
    std::vector<loom::Vec2> targets;
    for (int index : chosen)
        targets.emplace_back(static_cast<float>(index % columns), static_cast<float>(index / columns));
    startItemEffect(ITEM_RANDOM_VIEW, targets);
}

void BoardMain::aimAt(const GridCell& at) {
    // This takes away the dimming as well, leaving just the outline of the cells the item would
    // reach.
    clearDrawings();
    infoSelect(at.row, at.column);
    const ItemAimRules::Outline box =
        ItemAimRules::outline(selectedItem, at, columns, rows, GameConfig::m_CellSize);
    if (box.isEmpty()) return;
    const loom::RgbaF theme = ColorUtil::getHexToColor4F(GameConfig::getInstance()->getColored(colorType));
    strokeDrawing->drawPolygon(rectangle(box.left, box.top, box.right, box.bottom), loom::RgbaF(0, 0, 0, 0),
                               kStrokeBorder, theme);
}

void BoardMain::applyItem(const loom::Vec2& at) {
    GridCell target;
    ItemAimRules::BoardView view;
    view.columns = columns;
    view.rows = rows;
    view.cellFinished = [this](int column, int row) {
        const BoardItem* item = getCell(column, row);
        // A missing cell counts as finished and a missing clue as complete, so neither can pass
        // for something still to be opened.
        return !item || item->finished;
    };
    view.clueComplete = [this](int clueType, int index) {
        const BoardInfo* clue = getClue(clueType, index);
        return !clue || clue->isComplete();
    };
    const bool onCells = BoardMetrics::isOnCells(at, boardWidth, boardHeight);
    const GridCell released =
        onCells ? BoardMetrics::cellAt(at, GameConfig::m_CellSize, columns, rows) : GridCell();
    // Checked from left to right: a place on the cells, then a target worth an item, then an
    // effect that really starts. The first failure gives the item back without reporting a use.
    if (!onCells || !ItemAimRules::releaseTarget(selectedItem, released, view, &target) ||
        !startItemEffect(selectedItem,
                         {loom::Vec2(static_cast<float>(target.column), static_cast<float>(target.row))}))
        cancelItem();
}

bool BoardMain::startItemEffect(int kind, const std::vector<loom::Vec2>& targets) {
    // The effect comes first: an item is only spent once something will happen for it.
    BoardItemUse* effect = BoardItemUse::create(kind, targets);
    if (!effect) return false;
    effect->onComplete = [this] { onItemUseCompleted(); };
    // Held by the board so that forgetItemEffect can cut the callback, which captures the board
    // without owning it.
    itemEffect = effect;
    itemLayer->addChild(effect);
    reportItemUse(kind);
    // onItemUseUpdate ignores reports while the board is still aiming, so the state changes before
    // the effect's first timer can fire.
    boardState = BOARD_ITEM_EFFECT;
    return true;
}

void BoardMain::reportItemUse(int kind) {
    // The free use on the item's unlock stage costs nothing and is not reported.
    if (freeUse && stageInfo->stage == GameConfig::getInstance()->getItemUnlockStage(kind)) return;
    UserInfo* user = UserInfo::getInstance();
    // The count is lowered only from above zero and cannot turn negative here.
    if (kind < static_cast<int>(user->items.size()) && user->items[kind] && user->items[kind]->count > 0) {
        // Spent at once, so the bar cannot offer it again before the answer; the answer (the
        // server's or the local store's) then sets the count for good.
        user->items[kind]->count -= 1;
        dispatch("update_items", nullptr);
    }
    // The reply handler needs no board: it may come after this one is gone.
    NetworkRequest* request = NetworkRequest::create(
        kUseItemCommand, [](bool ok, const rapidjson::Document& reply) { onUpdateItems(ok, reply); }, true);
    request->addParams("playidx", stageInfo->playIdx);
    request->addParams("item", std::to_string(kind));
    NetworkHandler::getInstance()->sendRequest(request);
}

void BoardMain::onUpdateItems(bool ok, const rapidjson::Value& reply) {
    // A failed or malformed reply leaves the user's items untouched.
    if (!ok || !reply.IsObject()) return;
    const auto items = reply.FindMember("items");
    if (items != reply.MemberEnd() && items->value.IsObject())
        UserInfo::getInstance()->setUserItem(items->value);
}

// Called by the effect after its last report. An item that ended normally, or under a pause, is
// announced as unused and dropped. If its cells completed the step, stageComplete has already
// raised item_unused, so that part is skipped.
void BoardMain::onItemUseCompleted() {
    loom::RefPtr<BoardMain> keepAlive(this);
    // The effect has moved the callback out before calling it, so clearing it here is harmless.
    forgetItemEffect();
    // Paused during the effect: the item is spent all the same and goes back to the bar.
    const bool pausedMidway = boardState == BOARD_LOCKED && !stepCompleted;
    if (boardState == BOARD_ITEM_EFFECT || pausedMidway) {
        // A copy, because listeners receive its address and the member is reset further down.
        int item = selectedItem;
        dispatch("item_unused", &item);
        // Tested again because the dispatch above may have changed the state, for example to a
        // lock that has to stay.
        if (boardState == BOARD_ITEM_EFFECT) boardState = BOARD_PAINTING;
        selectedItem = -1;
        clearDrawings();
    }
    if (cursor) cursor->unUseItem();
    onPreviewUpdate();
    if (!isLocked()) onFinishCheck();
}

void BoardMain::forgetItemEffect() {
    // Cleared before the reference is let go, as the item layer may keep the effect alive beyond
    // it.
    if (itemEffect) itemEffect->onComplete = nullptr;
    itemEffect = nullptr;
}

int BoardMain::getDiffTargetX(int column) const {
    return ItemAimRules::targetColumn(selectedItem, column, columns);
}

int BoardMain::getDiffTargetY(int row) const {
    return ItemAimRules::targetRow(selectedItem, row, rows);
}

int BoardMain::getBestItem() const {
    std::vector<ItemRecommendRules::Cell> view;
    view.reserve(cells.size());
    // Each cell is reduced to its status and whether it is done, which is what the recommendation
    // works from.
    for (const auto& item : cells) view.push_back({item->getStatus(), item->checkFinish()});
    const std::vector<int> found = ItemRecommendRules::candidates(view, columns, rows, isItemUnlocked);
    // 0 means no recommendation. The return also keeps an empty range away from the random pick.
    if (found.empty()) return 0;
    return found[CommonUtil::getRandom(0, static_cast<int>(found.size()) - 1)];
}

void BoardMain::dimCells() {
    clearDrawings();
    const float width = static_cast<float>(boardWidth);
    const float height = static_cast<float>(boardHeight);
    targetDrawing->drawPolygon(rectangle(0, 0, width, -height), loom::RgbaF(0, 0, 0, 0.3f), kStrokeBorder,
                               ColorUtil::getHexToColor4F(kDimBorderColor));
}

void BoardMain::cancelItem() {
    // Copied first, so the event can still name the item after the selection is gone. State and
    // cursor are back to painting before any listener runs.
    int item = selectedItem;
    boardState = BOARD_PAINTING;
    selectedItem = -1;
    if (cursor) cursor->unUseItem();
    dispatch("item_unused", &item);
}

void BoardMain::onItemUseUpdate(loom::CustomEvent* event) {
    const auto* pair = event ? static_cast<const ItemEventPair*>(event->getUserData()) : nullptr;
    // A locked board still accepts reports, because an effect caught by a pause goes on opening
    // its cells.
    if (!pair || (boardState != BOARD_ITEM_EFFECT && boardState != BOARD_LOCKED)) return;
    const int column = readInt(pair->first);
    const int row = readInt(pair->second);
    // A value equal to the board's size is allowed, as a broom that has crossed the whole line
    // reports the count of cells; getCell turns away anything truly outside.
    if (column < 0 || row < 0 || column > columns || row > rows) return;
    loom::RefPtr<BoardMain> keepAlive(this);
    switch (selectedItem) {
        case 4:
            // Opens a 3 x 3 block with the reported cell at its top left: from 4, 2 it covers
            // columns 4 to 6 and rows 2 to 4. Parts beyond the edge are skipped.
            for (int r = row; r < row + 3; ++r)
                for (int c = column; c < column + 3; ++c) openCell(c, r);
            break;
        case 2:
            // The column is an exclusive end, so 4 opens columns 0 to 3. Successive reports
            // overlap, and openCell passes over cells already finished.
            for (int c = 0; c < column; ++c) openCell(c, row);
            break;
        case 3:
            for (int r = 0; r < row; ++r) openCell(column, r);
            break;
        default:
            openCell(column, row);
            break;
    }
    onPreviewUpdate();
}

void BoardMain::openCell(int column, int row) {
    BoardItem* item = getCell(column, row);
    if (!item || item->finished) return;
    item->onUpdate(PAINT_FILL, true);
    infoUpdate(ClueRules::cellKey(column, row));
    // infoUpdate leaves out the finish check while the board is locked. This call makes up for it,
    // so an effect running on under a pause can still complete the step.
    onFinishCheck();
}

// ------------------------------------------------------------------------------------- access

loom::Vec2 BoardMain::getLayerPosition() const {
    // The item effect asks for this when it sets up its flight; before the layout there is no root
    // yet.
    return root ? root->getPosition() : loom::Vec2();
}

BoardItem* BoardMain::getCell(int column, int row) const {
    // Both coordinates need checking, not just the index: on a board 10 wide, column 10 of row 2
    // would become index 30 and hit column 0 of row 3.
    if (column < 0 || row < 0 || column >= columns || row >= rows) return nullptr;
    return getCell(row * columns + column);
}

BoardItem* BoardMain::getCell(int index) const {
    return index >= 0 && index < static_cast<int>(cells.size()) ? cells[index].get() : nullptr;
}

BoardInfo* BoardMain::getClue(int clueType, int index) const {
    // Follows the order of createBoardInfo, columns first: on a 10 x 10 board row 3 is entry 13.
    // Until the intro lands the list is empty and the answer is null.
    const int at = clueType == CLUE_COLUMN ? index : clueType == CLUE_ROW ? columns + index : -1;
    const bool inLine = index >= 0 && index < (clueType == CLUE_COLUMN ? columns : rows);
    if (!inLine || at < 0 || at >= static_cast<int>(clues.size())) return nullptr;
    return clues[at].get();
}

std::string BoardMain::describeExtra() const {
    return " state=" + std::to_string(boardState) + " step=" + std::to_string(step) + " " +
           std::to_string(columns) + "x" + std::to_string(rows);
}
