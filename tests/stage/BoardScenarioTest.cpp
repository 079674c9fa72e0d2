#include <gtest/gtest.h>

#include <algorithm>

#include "BoardTestSupport.h"
#include "stage/BoardInfo.h"
#include "stage/BoardState.h"
#include "stage/PaintMode.h"

namespace {

using boardtest::BoardFixture;

// A whole 10 x 10 step of a 20 x 20 fixture stage, played with the finger as a player would:
// one wrong guess, a few cells marked blank, then every run painted by strokes along the rows.
class BoardScenarioTest : public BoardFixture {
protected:
    struct Run {
        int row;
        int from;
        int to;
    };

    std::vector<Run> runsOfStep() const {
        std::vector<Run> runs;
        for (int row = 0; row < 10; ++row)
            for (int column = 0; column < 10;) {
                if (info->getInfo(row * 10 + column) != "1") {
                    ++column;
                    continue;
                }
                int end = column;
                while (end + 1 < 10 && info->getInfo(row * 10 + end + 1) == "1") ++end;
                runs.push_back({row, column, end});
                column = end + 1;
            }
        return runs;
    }
};

TEST_F(BoardScenarioTest, PlaysAWholeStepByTouch) {
    makeStage(12, boardtest::readFixture("stage/board_step.json"));
    ASSERT_EQ(info->half, 10);
    addBoard();
    finishIntro();
    ASSERT_EQ(board->getBoardState(), BOARD_PAINTING);
    EXPECT_EQ(GameConfig::m_CellSize, 45);
    EXPECT_EQ(log.count("game_start"), 1);

    // The opened cells of the definition are shown before play.
    EXPECT_EQ(status(0, 0), 0);
    EXPECT_EQ(status(2, 0), 1);

    tap(0, 1);  // empty: costs a marble
    EXPECT_EQ(log.values("update_paint"), std::vector<int>{-1});

    sendMode(PAINT_MARK);
    line({2, 8}, {7, 8});
    for (int column = 2; column <= 7; ++column) EXPECT_EQ(status(column, 8), 0);
    sendMode(PAINT_FILL);

    const std::vector<Run> runs = runsOfStep();
    ASSERT_GT(runs.size(), 10u);
    for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(log.count("stage_completed"), 0) << "before run " << i;
        line({runs[i].from, runs[i].row}, {runs[i].to, runs[i].row});
        frames(2);
    }
    EXPECT_EQ(log.count("stage_completed"), 1);
    EXPECT_EQ(board->getBoardState(), BOARD_LOCKED);

    std::string expected;
    for (int k = 0; k < 100; ++k) expected += info->getInfo(k) == "1" ? "1" : "B";
    EXPECT_EQ(info->stepResults[0], expected);
    for (const auto& clue : board->getClues()) EXPECT_TRUE(clue->isComplete());
    EXPECT_EQ(board->getPreview()->getChildrenCount(),
              static_cast<std::size_t>(std::count(expected.begin(), expected.end(), '1')));
    EXPECT_EQ(log.count("update_paint"), 1);

    // Nothing moves once the step is done.
    tap(9, 1);  // empty and untouched
    frames(240);
    EXPECT_EQ(status(9, 1), -1);
    EXPECT_EQ(log.count("stage_completed"), 1);
    EXPECT_EQ(log.count("game_start"), 1);
}

}  // namespace
