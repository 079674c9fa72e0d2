/*
 * Keeps the state and picture of one board cell. A stroke or item enters through onUpdate,
 * CellRules::decide says what changes, and updateDisplay then swaps the picture inside holder,
 * plays the sound and raises the events. openItem goes round that path and sets the final state
 * silently. The query methods at the end read status, answer, finished and wrong, which those two
 * routes write, and getColored bakes the jigsaw picture that both of them show for a painted cell.
 */
#include "stage/BoardItem.h"

#include "core/GameConfig.h"
#include "engine/actions/Actions.h"
#include "engine/actions/Ease.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "foundation/CommonUtil.h"
#include "foundation/ImageManager.h"
#include "foundation/SoundManager.h"
#include "stage/CellRules.h"
#include "stage/CellStatus.h"
#include "stage/PaintMode.h"

namespace {

// A shape picture spans 84 units where the cell it is drawn for spans kPictureCell, 51, which
// leaves 33 units for the parts that reach over neighbouring cells.
constexpr int kShapeSize = 84;
constexpr float kShapeScale = 0.98f;
constexpr float kPopTime = 0.3f;

const char* const kWrongPicture = "images/stage/square_avatar.png";
const char* const kOpenedBlankPicture = "images/stage/square_blank.png";
const char* const kWrongSound = "sound/stage/place_wrong.mp3";
const char* const kPutSound = "sound/stage/put_piece.mp3";

// The picture of one side of the jigsaw shape: "piece_" for the shape, "line_" for its outline.
std::string sidePicture(const char* layer, const char* side, int edge) {
    const char* shape = edge == EDGE_IN ? "in" : edge == EDGE_OUT ? "out" : "blank";
    return std::string("images/stage/piece/") + layer + "_" + shape + "_" + side + ".png";
}

// The four sides in drawing order (top, left, right, bottom), one picture each, as one group.
loom::Node* shapeGroup(const char* layer, const PuzzleInfo& edges) {
    loom::Node* group = loom::Node::create();
    const struct {
        const char* side;
        int edge;
    } sides[] = {{"top", edges.top}, {"left", edges.left}, {"right", edges.right}, {"bottom", edges.bottom}};
    for (const auto& side : sides) {
        // A side whose picture cannot be had is left out, and the rest of the group is still
        // drawn.
        if (loom::Sprite* sprite = ImageManager::getSprite(sidePicture(layer, side.side, side.edge)))
            group->addChild(sprite);
    }
    // Half of 84 puts the group's origin at 42, 42, the middle of the canvas that getColored draws
    // on.
    group->setPosition(kShapeSize / 2, kShapeSize / 2);
    return group;
}

void dispatch(const char* name, void* data) {
    loom::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name, data);
}

}  // namespace

BoardItem* BoardItem::create(const std::string& answer, const std::string& piece, const PuzzleInfo& edges,
                             int cellIndex, int colorType) {
    BoardItem* item = new (std::nothrow) BoardItem();
    return loom::finishCreate(item, item && item->initWithParams(answer, piece, edges, cellIndex, colorType));
}

bool BoardItem::initWithParams(const std::string& answerText, const std::string& pieceText,
                               const PuzzleInfo& edgeShapes, int index, int theme) {
    if (!Node::init()) return false;
    answer = answerText;
    piece = pieceText;
    edges = edgeShapes;
    cellIndex = index;
    colorType = theme;
    // Read once from the shared GameConfig, so BoardMain::initWithParams has to set m_CellSize
    // before cells are created; a later change does not reach this cell.
    cellSize = GameConfig::m_CellSize;
    status = CELL_EMPTY;
    holder = loom::Node::create();
    addChild(holder.get());
    return true;
}

void BoardItem::onUpdate(int mode, bool forced) {
    // A mark stroke dragged over cells that are already blank leaves them alone, so they neither
    // pop nor sound again.
    if (mode == PAINT_MARK && status == CELL_BLANK) return;
    itemUpdate(mode, forced);
}

void BoardItem::itemUpdate(int mode, bool forced) {
    const CellRules::Change change =
        CellRules::decide({status, CellRules::isFilledAnswer(answer), finished}, mode, forced);
    if (!change.applies) return;
    // A listener may drop the board while this cell is still speaking.
    loom::RefPtr<BoardItem> keepAlive(this);
    // The old picture goes first. With DISPLAY_NONE nothing replaces it, and the cell is left
    // bare.
    showPicture(nullptr);
    status = change.status;
    // Finished before the display speaks, so that listeners see the cell as it stays.
    if (change.finishes) finished = true;
    if (change.display != CellRules::DISPLAY_NONE) updateDisplay(change.display);
    // Raised after the display has spoken, so update_paint or update_piece reaches its listeners
    // before this event does.
    if (change.announces) dispatch("update_board_item", nullptr);
}

void BoardItem::updateDisplay(int display) {
    loom::Node* shown = nullptr;
    bool raisesCost = false;
    bool raisesPiece = false;
    if (display == CellRules::DISPLAY_WRONG) {
        shown = ImageManager::getSprite(kWrongPicture);
        // A wrong fill ends with the same status as a mark; the wrong flag is what tells the two
        // apart.
        status = CELL_BLANK;
        wrong = true;
        raisesCost = true;
        SoundManager::getInstance()->playSound(kWrongSound, false);
    } else if (display == CellRules::DISPLAY_PAINTED) {
        shown = getColored();
        status = CELL_PAINTED;
        raisesPiece = piece == "1";
        SoundManager::getInstance()->playSound(kPutSound, false);
    } else {
        shown = CommonUtil::getEpisodeBlankColored(colorType);
        status = CELL_BLANK;
        SoundManager::getInstance()->playSound(kPutSound, false);
    }
    showPicture(shown);
    popHolder();
    if (raisesCost) {
        // Listeners get the address of a local, so they must read it during the dispatch. Both
        // events wait until status and picture are in place.
        int cost = -1;
        dispatch("update_paint", &cost);
    }
    if (raisesPiece) dispatch("update_piece", &cellIndex);
}

void BoardItem::openItem() {
    if (finished) return;
    if (CellRules::isFilledAnswer(answer)) {
        showPicture(getColored());
        status = CELL_PAINTED;
    } else {
        showPicture(ImageManager::getSprite(kOpenedBlankPicture));
        status = CELL_BLANK;
    }
    // A pop still running would go on changing the scale, so it is stopped and the end value set
    // at once: a cell of 34 points gives 34 / 51, about 0.67.
    holder->stopAllActions();
    holder->setScale(cellSize / kPictureCell);
    finished = true;
}

void BoardItem::showPicture(loom::Node* node) {
    // The member still holds a reference here, so the old node outlives its removal from holder
    // until the next line replaces it.
    if (picture) picture->removeFromParent();
    picture = node;
    if (node) holder->addChild(node);
}

void BoardItem::popHolder() {
    // A second change within 0.3 s restarts the pop from zero instead of letting two scale actions
    // run against each other.
    holder->stopAllActions();
    holder->setScale(0);
    holder->runAction(loom::easeBackOut(loom::ScaleTo::create(kPopTime, cellSize / kPictureCell)));
}

bool BoardItem::checkFinish() const {
    // A cell with an empty answer counts as done before it is touched, so a step can complete
    // without the player marking a single blank.
    return !CellRules::isFilledAnswer(answer) || finished;
}

bool BoardItem::usableRandomView() const {
    return CellRules::isFilledAnswer(answer) && !finished;
}

std::string BoardItem::getSquareType() const {
    return CellRules::squareType(status);
}

loom::Node* BoardItem::getSquareTexture() const {
    if (status != CELL_PAINTED || !picture) return nullptr;
    loom::Sprite* square = ImageManager::getSprite(CommonUtil::getEpisodeColored(colorType));
    if (!square) return nullptr;
    // The square is brought to 50 x 50 because BoardMain::onPreviewUpdate divides by 50 to find
    // its scale.
    CommonUtil::scaleImage(square, 50, 50);
    loom::Node* node = loom::Node::create();
    node->addChild(square);
    return node;
}

// Draws into an offscreen canvas in three layers: the shape, the colour blended onto it, then the
// outline. The order matters, as the colour takes its limits from the alpha the shape has left and
// would cover an outline drawn earlier. Null when there is no canvas; without a colour picture the
// bare shape and outline remain.
loom::Sprite* BoardItem::getColored() const {
    loom::RefPtr<loom::RenderTexture> canvas = loom::RenderTexture::create(kShapeSize, kShapeSize);
    if (!canvas) return nullptr;
    loom::RefPtr<loom::Node> shape = shapeGroup("piece", edges);
    shape->setScale(kShapeScale);
    loom::RefPtr<loom::Node> outline = shapeGroup("line", edges);
    loom::RefPtr<loom::Sprite> colour = ImageManager::getSprite(CommonUtil::getEpisodeColored(colorType));
    canvas->beginWithClear(0, 0, 0, 0);
    canvas->render(shape.get());
    if (colour) {
        // Only where the shape put alpha.
        colour->setBlendFunc(loom::BlendFactor::DST_ALPHA, loom::BlendFactor::ONE_MINUS_DST_ALPHA);
        colour->setPosition(kShapeSize / 2, kShapeSize / 2);
        canvas->render(colour.get());
    }
    canvas->render(outline.get());
    canvas->end();
    loom::Sprite* painted = loom::Sprite::createWithTexture(canvas->getTexture());
    // Render textures come out upside down, so the sprite is flipped back.
    if (painted) painted->setFlippedY(true);
    return painted;
}

loom::Sprite* BoardItem::getWrongColored() const {
    return ImageManager::getSprite(kWrongPicture);
}

std::string BoardItem::describeExtra() const {
    return " cell=" + std::to_string(cellIndex) + " status=" + std::to_string(status) +
           (finished ? " finished" : "") + (wrong ? " wrong" : "");
}
