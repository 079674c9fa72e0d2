/*
 * Shows the clue numbers of one row or column and follows its progress. The runs given at creation
 * yield both the labels and the keys of the cells still open; `onUpdate` passes reached cells to
 * `ClueRules` and greys the labels once the line is complete, after which `select` no longer
 * recolours them. Hints hang under a single node, so `offHint` can drop them together.
 */
#include "stage/BoardInfo.h"

#include <algorithm>

#include "core/GameConfig.h"
#include "core/GameManager.h"
#include "engine/nodes/NineSliceSprite.h"
#include "engine/nodes/Sprite.h"
#include "foundation/ColorUtil.h"
#include "foundation/ImageManager.h"
#include "foundation/TextBox.h"
#include "stage/BoardHints.h"
#include "stage/BoardMetrics.h"
#include "stage/ClueRules.h"
#include "stage/ClueType.h"
#include "stage/StageInfo.h"

const loom::Rgba8 BoardInfo::kPlainColor{142, 111, 74, 255};
const loom::Rgba8 BoardInfo::kCompleteColor{200, 200, 200, 165};

namespace {

const char* const kLabelStyle = "stage_txt_001";
constexpr int kLabelStyleSize = 30;
// A line without runs still points its hint at its first three cells.
constexpr int kBareHintEnd = 3;

}  // namespace

BoardInfo* BoardInfo::create(int clueType, int index, const std::vector<std::string>& runs, int colorType) {
    BoardInfo* info = new (std::nothrow) BoardInfo();
    return loom::finishCreate(info, info && info->initWithParams(clueType, index, runs, colorType));
}

bool BoardInfo::initWithParams(int type, int lineIndex, const std::vector<std::string>& runGroups,
                               int colorType) {
    if (!Node::init()) return false;
    clueType = type;
    index = lineIndex;
    runs = runGroups;
    selectColor = ColorUtil::getHexToColor4B(GameConfig::getInstance()->getColored(colorType));
    complete = false;

    const std::vector<ClueRules::Run> parsed = ClueRules::parseRuns(runs);
    openCells = ClueRules::runCellKeys(clueType, index, parsed);
    const float step = static_cast<float>(GameConfig::m_CellInfoSize);
    float offset = 0;
    for (int number : ClueRules::labelNumbers(parsed)) {
        TextBox* label = clueType == CLUE_ROW ? createText(number, offset, 0) : createText(number, 0, offset);
        if (label) labels.emplace_back(label);
        // Labels move away from the cells, to the left for a row and upwards for a column: with a
        // step of 20 the third label stands at x -40 or y 40.
        offset += clueType == CLUE_ROW ? -step : step;
    }
    return true;
}

TextBox* BoardInfo::createText(int number, float x, float y) {
    const BoardMetrics::LabelBox box =
        BoardMetrics::labelBox(GameConfig::m_CellInfoSize, GameConfig::m_CellSize);
    TextBox* label = TextBox::create(static_cast<int>(box.width), static_cast<int>(box.height), kLabelStyle,
                                     kLabelStyleSize, TEXT_CENTER, TEXT_OVERFLOW_SHRINK);
    if (!label) return nullptr;
    label->setTextSize(box.fontSize);
    label->setTag(number);
    label->setText(std::to_string(number));
    label->setPosition(x, y);
    addChild(label);
    return label;
}

void BoardInfo::onUpdate(const std::string& cellKey) {
    // Colours change only when `reachCell` answers true; for any other cell the labels stay as
    // they are.
    if (!ClueRules::reachCell(openCells, complete, cellKey)) return;
    for (auto& label : labels) label->changeTextColor(kCompleteColor);
}

void BoardInfo::select(bool on) {
    // A complete line keeps its grey, even when the finger selects or leaves it.
    if (complete) return;
    for (auto& label : labels) label->changeTextColor(on ? selectColor : kPlainColor);
}

void BoardInfo::onHint(bool, bool) {
    StageInfo* stage = GameManager::stageInfo.get();
    if (!stage || stage->stage > BoardHints::kLastHintStage) return;
    // Clears an earlier hint first, so repeated calls do not stack markers.
    offHint();
    hintNode = loom::Node::create();
    addChild(hintNode.get(), 0, kHintTag);

    std::vector<ClueRules::Run> parsed = ClueRules::parseRuns(runs);
    // Labels start next to the cells, with the last run, so the runs are reversed to pair them by
    // index.
    std::reverse(parsed.begin(), parsed.end());
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const bool bare = parsed.empty();
        // Labels beyond the number of runs share the final entry: with 3 labels and 2 runs, label
        // 2 uses entry 1. The empty case is split off because `size() - 1` would wrap around
        // there.
        const int start = bare ? 0 : parsed[std::min(i, parsed.size() - 1)].start;
        const int end = bare ? kBareHintEnd : parsed[std::min(i, parsed.size() - 1)].end;
        addRunHint(hintNode.get(), labels[i].get(), start, end);
    }
}

void BoardInfo::addRunHint(loom::Node* hints, const TextBox* label, int start, int end) {
    const bool row = clueType == CLUE_ROW;
    // The cap applies before the enlargement: an info size of 20 gives 28 x 1.6 = 44.8, while 30
    // gives 42, cut to 30, and so 48.
    const float marker = std::min(GameConfig::m_CellInfoSize * 1.4f, 30.0f) * 1.6f;
    if (loom::Sprite* icon = ImageManager::getSprite(row ? "images/tutorial/hint_row.png"
                                                         : "images/tutorial/hint_colum.png")) {
        const float width = icon->getContentSize().width;
        // A picture without width keeps its own scale instead of dividing by zero.
        if (width > 0) icon->setScale(marker / width);
        icon->setPosition(label->getPosition());
        hints->addChild(icon);
    }
    const float cell = static_cast<float>(GameConfig::m_CellSize);
    const loom::Rect insets(10, 10, 85, 85);
    loom::NineSliceSprite* box = loom::NineSliceSprite::create(
        row ? "images/tutorial/hint_row_box.png" : "images/tutorial/hint_colum_box.png", insets);
    if (!box) return;
    if (row) {
        // `end` is exclusive, and the box stands out 2 units on each side: cells 2 to 4 of size 40
        // (start 2, end 5) give a width of 124.
        box->setPreferredSize(loom::Size2(cell * (end - start) + 4, cell + 4));
        box->setAnchorPoint(loom::Vec2(0, 0.5f));
        // The box is placed from this node, so the node's own position is taken off to reach the
        // board's cells. With the node at x -20, start 2 and cell 40, x is 80 + 20 - 2 = 98, which
        // is 78 in the parent.
        box->setPosition(start * cell - getPositionX() - 2, 0);
    } else {
        box->setPreferredSize(loom::Size2(cell + 4, cell * (end - start) + 4));
        box->setAnchorPoint(loom::Vec2(0.5f, 1));
        // The same with y running down: for a node at y 20, start 2 and cell 40, y is 2 - 100 =
        // -98, or -78 in the parent, 2 above the cell's top edge.
        box->setPosition(0, 2 - (getPositionY() + start * cell));
    }
    hints->addChild(box);
}

void BoardInfo::offHint() {
    // By reference, not by tag: a line without runs shows a label "0", which also has tag 0.
    if (!hintNode) return;
    hintNode->removeFromParentAndCleanup(true);
    // Cleared so that a second call does nothing and `describeExtra` stops reporting a hint.
    hintNode = nullptr;
}

std::string BoardInfo::describeExtra() const {
    return std::string(clueType == CLUE_ROW ? " row " : " column ") + std::to_string(index) +
           (complete ? " complete" : "") + (hintNode ? " hint" : "");
}
