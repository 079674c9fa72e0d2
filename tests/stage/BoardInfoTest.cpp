/*
 * Checks the clue of a single row or column: its labels, its colours and the tutorial hint drawn
 * for it. A clue is built from runs written as "start;end" with the end left out, so "3;6" covers
 * cells 3, 4 and 5 and shows 3. Cell keys passed to onUpdate tick off the runs until the whole
 * clue turns grey. Label sizes come from global cell sizes and hints from the global stage, so
 * both must be set before the clue or hint that uses them is made.
 */
#include <gtest/gtest.h>

#include "BoardTestSupport.h"
#include "foundation/TextBox.h"
#include "stage/BoardInfo.h"
#include "stage/ClueType.h"

namespace {

class BoardInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        loom::FileUtils::getInstance()->setSearchPaths({GK_FIXTURES_DIR, GK_ASSETS_DIR});
        GameConfig::m_CellSize = 45;
        GameConfig::m_CellInfoSize = 40;
    }
    // The stage is a static that outlives the fixture, so it is cleared to keep one test's stage
    // out of the next.
    void TearDown() override { GameManager::stageInfo = nullptr; }

    BoardInfo* make(int type, int index, const std::vector<std::string>& runs) {
        BoardInfo* info = BoardInfo::create(type, index, runs, 1);
        // Holds a reference until the fixture ends, so the raw pointer handed back stays valid
        // even when a test makes several clues.
        kept.emplace_back(info);
        return info;
    }
    static std::vector<std::string> texts(const BoardInfo* info) {
        std::vector<std::string> shown;
        for (const auto& label : info->labels) shown.push_back(label->getText());
        return shown;
    }
    static loom::Rgba8 colourOf(const BoardInfo* info, std::size_t label) {
        return info->labels[label]->getTextLabel()->getTextColor();
    }
    void setStage(int stage) {
        GameManager::stageInfo = StageInfo::create(stage, boardtest::definition(2, "1100"), 1, 0);
    }

    TestEnvironment env;
    std::vector<loom::RefPtr<BoardInfo>> kept;
};

TEST_F(BoardInfoTest, LabelsNearestTheBoardFirst) {
    // Labels are stored from the board outwards, so the last run comes first: 3, then 2. The
    // second label stands one clue size of 40 further out, to the left for a row and upwards for a
    // column.
    const struct {
        int type;
        std::vector<loom::Vec2> places;
    } cases[] = {{CLUE_ROW, {{0, 0}, {-40, 0}}}, {CLUE_COLUMN, {{0, 0}, {0, 40}}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        BoardInfo* info = make(c.type, 1, {"0;2", "3;6"});
        EXPECT_EQ(texts(info), (std::vector<std::string>{"3", "2"}));
        ASSERT_EQ(info->labels.size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) EXPECT_EQ(info->labels[i]->getPosition(), c.places[i]);
        EXPECT_EQ(info->labels[0]->getTag(), 3);
    }
    // A line without runs still gets one label, with the text 0.
    EXPECT_EQ(texts(make(CLUE_ROW, 0, {})), (std::vector<std::string>{"0"}));
}

TEST_F(BoardInfoTest, LabelBoxFollowsTheClueSize) {
    // m_CellInfoSize 40 caps at 30: box min(33, cell) wide, font 39.
    BoardInfo* info = make(CLUE_ROW, 0, {"0;1"});
    EXPECT_EQ(info->labels[0]->getContentSize(), loom::Size2(33, 39));
    EXPECT_EQ(info->labels[0]->getTextSize(), 39);
    GameConfig::m_CellSize = 22;
    info = make(CLUE_ROW, 0, {"0;1"});
    // With a cell of 22 the width is min(33, 22) = 22, and the height drops from 39 to 22 as well.
    EXPECT_EQ(info->labels[0]->getContentSize(), loom::Size2(22, 22));
}

TEST_F(BoardInfoTest, TurnsGreyTogetherWhenEveryRunCellIsReached) {
    BoardInfo* info = make(CLUE_ROW, 0, {"0;2", "3;6"});
    // Keys are "column,row". After these five the run 0;2 is full, but 3;6 still lacks column 5;
    // "9,9" lies in no run and must not count.
    for (const char* key : {"0,0", "1,0", "3,0", "9,9", "4,0"}) info->onUpdate(key);
    EXPECT_FALSE(info->isComplete());
    EXPECT_NE(colourOf(info, 0), BoardInfo::kCompleteColor);
    info->onUpdate("5,0");
    EXPECT_TRUE(info->isComplete());
    EXPECT_EQ(colourOf(info, 0), BoardInfo::kCompleteColor);
    EXPECT_EQ(colourOf(info, 1), BoardInfo::kCompleteColor);
    // Grey wins over selection: a complete clue keeps its colour when its line is selected.
    info->select(true);
    EXPECT_EQ(colourOf(info, 0), BoardInfo::kCompleteColor);
}

TEST_F(BoardInfoTest, SelectionColoursAnOpenLine) {
    BoardInfo* info = make(CLUE_COLUMN, 2, {"1;3"});
    info->select(true);
    EXPECT_EQ(colourOf(info, 0), info->selectColor);
    // The colour index 1 is the last argument that make passes to create.
    EXPECT_EQ(info->selectColor, ColorUtil::getHexToColor4B(GameConfig::getInstance()->getColored(1)));
    info->select(false);
    EXPECT_EQ(colourOf(info, 0), BoardInfo::kPlainColor);
}

TEST_F(BoardInfoTest, HintsOnlyOnTheFirstStages) {
    const struct {
        int stage;
        bool hint;
    } cases[] = {{1, true}, {3, true}, {4, false}, {700, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        setStage(c.stage);
        BoardInfo* info = make(CLUE_ROW, 0, {"0;2", "3;6"});
        info->onHint(false, false);
        EXPECT_EQ(info->hasHint(), c.hint);
    }
}

TEST_F(BoardInfoTest, HintMarksEveryLabelAndItsRun) {
    setStage(2);
    BoardInfo* row = make(CLUE_ROW, 1, {"0;2", "3;6"});
    row->setPosition(-25, -67);
    row->onHint(false, false);
    ASSERT_TRUE(row->hasHint());
    std::vector<loom::NineSliceSprite*> boxes;
    for (loom::Node* child : row->getHintNode()->getChildren())
        if (auto* box = dynamic_cast<loom::NineSliceSprite*>(child)) boxes.push_back(box);
    ASSERT_EQ(boxes.size(), 2u);
    // The label next to the board counts the last run, 3..6.
    EXPECT_EQ(boxes[0]->getContentSize(), loom::Size2(45 * 3 + 4, 49));
    // The box lies in the clue's own coordinates. The clue stands at x = -25, so 25 is added to
    // get back to the board's origin, and 2 is taken off for half of the 4 extra width: 135 + 25 -
    // 2 = 158.
    EXPECT_EQ(boxes[0]->getPosition(), loom::Vec2(3 * 45 + 25 - 2, 0));
    EXPECT_EQ(boxes[1]->getPosition(), loom::Vec2(0 + 25 - 2, 0));

    BoardInfo* column = make(CLUE_COLUMN, 0, {"1;3"});
    column->setPosition(22, 25);
    column->onHint(false, false);
    for (loom::Node* child : column->getHintNode()->getChildren())
        if (auto* box = dynamic_cast<loom::NineSliceSprite*>(child)) {
            EXPECT_EQ(box->getContentSize(), loom::Size2(49, 45 * 2 + 4));
            // Run 1;3 starts one cell down, at -45. Taking off the clue's own y of 25 and adding
            // the margin of 2 gives -68.
            EXPECT_EQ(box->getPosition(), loom::Vec2(0, 2 - (25 + 45)));
        }
}

TEST_F(BoardInfoTest, HintOffKeepsTheZeroLabel) {
    setStage(1);
    BoardInfo* empty = make(CLUE_ROW, 0, {});
    // Called before there is a hint. The label of an empty line has tag 0, and it must survive
    // this as well as a real hint being taken away.
    empty->offHint();
    EXPECT_EQ(empty->getChildByTag(0), empty->labels[0].get());
    empty->onHint(false, false);
    EXPECT_TRUE(empty->hasHint());
    empty->offHint();
    EXPECT_FALSE(empty->hasHint());
    EXPECT_EQ(empty->labels[0]->getParent(), empty);
}

}  // namespace
