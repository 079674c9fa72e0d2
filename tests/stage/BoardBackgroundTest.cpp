/*
 * Builds board backgrounds for several side and cell sizes and checks the node tree that comes
 * back, with no window or input. Each test walks the children of the composed group, picks out one
 * kind of node by its C++ type, and compares positions, shapes or counts. The origin is the top
 * left corner of the cells: x grows to the right and y runs negative downwards.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "BoardTestSupport.h"
#include "stage/BoardBackground.h"

namespace {

class BoardBackgroundTest : public ::testing::Test {
protected:
    void SetUp() override {
        loom::FileUtils::getInstance()->setSearchPaths({GK_FIXTURES_DIR, GK_ASSETS_DIR});
    }

    // Positions of the five-cell lines of one picture, in the cells' own coordinates.
    static std::vector<float> linesAt(loom::Node* group, const std::string& path, bool alongX) {
        std::vector<float> at;
        for (loom::Node* child : group->getChildren()) {
            auto* line = dynamic_cast<loom::NineSliceSprite*>(child);
            if (line && line->getTexturePath() == path)
                at.push_back(alongX ? line->getPositionX() : line->getPositionY());
        }
        // Sorted so that the expected lists don't depend on the order in which the children were
        // added. For rows this puts the lowest line first, as in -452 before -225.
        std::sort(at.begin(), at.end());
        return at;
    }

    TestEnvironment env;
};

TEST_F(BoardBackgroundTest, FiveCellLinesAndTheFarEdge) {
    // A line stands on each fifth boundary, so a cell of 45 gives 5 * 45 = 225. When the side
    // itself is a multiple of five, the line at the far edge lies 2 further out: 10 * 45 + 2 =
    // 452. A side of 4 reaches no fifth boundary and gets no lines.
    const struct {
        int side;
        int cell;
        std::vector<float> columns;
        std::vector<float> rows;
    } cases[] = {
        {7, 65, {325}, {-325}},
        {10, 45, {225, 452}, {-452, -225}},
        {15, 30, {150, 300, 452}, {-452, -300, -150}},
        {4, 80, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side);
        loom::RefPtr<loom::Node> group = BoardBackground::compose(c.side, c.cell);
        EXPECT_EQ(linesAt(group.get(), "images/stage/line_5row.png", true), c.columns);
        EXPECT_EQ(linesAt(group.get(), "images/stage/line_5colum.png", false), c.rows);
    }
}

TEST_F(BoardBackgroundTest, SeparatorsSkipTheFiveCellBoundaries) {
    loom::RefPtr<loom::Node> group = BoardBackground::compose(7, 65);
    loom::DrawNode* separators = nullptr;
    for (loom::Node* child : group->getChildren())
        if (auto* drawing = dynamic_cast<loom::DrawNode*>(child)) separators = drawing;
    ASSERT_NE(separators, nullptr);
    EXPECT_EQ(separators->getLocalZOrder(), 2);
    EXPECT_EQ(separators->getOpacity(), 80);
    // Boundaries 1, 2, 3, 4 and 6, one line in each clue band.
    EXPECT_EQ(separators->getShapes().size(), 10u);
    // Shapes come in pairs for each boundary, the column's line first. Boundary 1 lies at x = 65
    // and its line runs up through the band above the cells; the row's line at y = -65 runs
    // through the band to the left.
    EXPECT_EQ(separators->getShapes()[0].points, (std::vector<loom::Vec2>{{65, 0}, {65, 128}}));
    EXPECT_EQ(separators->getShapes()[1].points, (std::vector<loom::Vec2>{{-128, -65}, {0, -65}}));
}

TEST_F(BoardBackgroundTest, CellTilesAreClippedToTheBoard) {
    loom::RefPtr<loom::Node> group = BoardBackground::compose(5, 80);
    // The clipping node has to be the first child, and the first tile its first child in turn.
    loom::ClippingNode* clip = dynamic_cast<loom::ClippingNode*>(group->getChildren().front());
    ASSERT_NE(clip, nullptr);
    ASSERT_NE(clip->getStencil(), nullptr);
    EXPECT_EQ(clip->getStencil()->getAnchorPoint(), loom::Vec2(0, 1));
    // 25 tiles, plus 5 edge pieces on each side of the board.
    EXPECT_EQ(clip->getChildrenCount(), 25u + 4 * 5);
    auto* corner = dynamic_cast<loom::Sprite*>(clip->getChildren().front());
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(corner->getTexturePath(), "images/stage/piece_01.png");
    EXPECT_FLOAT_EQ(corner->getScale(), 80 / 50.0f);
    EXPECT_EQ(BoardBackground::bake(0, 80), nullptr);
}

}  // namespace
