/*
 * Checks that a tutorial page over a real board lets touches through its hole and holds them back
 * elsewhere. The fixture starts a board, makes the screen rectangle of its first row the page's
 * hole, and shows the tutorial through GameManager. Taps on cells then meet the overlay first, and
 * the cell status and the event log tell which of them reached the board.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "BoardTestSupport.h"
#include "TutorialTestSupport.h"
#include "stage/CellStatus.h"

namespace {

using boardtest::quadrantDefinition;
using tutorialtest::Page;
using tutorialtest::ScriptedTutorial;

const std::vector<std::string> kQuadrant = {"11011", "00000", "11100", "10101", "01110"};
// A stage without tutorials, hints, hidden pieces or item unlocks of its own.
constexpr int kPlainStage = 12;

// A board page over a real board: the hole shows the first row of cells.
class TutorialBoardTest : public boardtest::BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        startBoard(kPlainStage, quadrantDefinition(kQuadrant));
    }
    void TearDown() override {
        // The overlay is removed before the base class takes down the board under it. The tutorial
        // flag is static and would otherwise carry over into the next test.
        GameManager::getInstance()->removeTutorial();
        tutorial = nullptr;
        GameConfig::m_IsTutorial = false;
        BoardFixture::TearDown();
    }

    // The rectangle around the cells of one row, as a hole: (left, top, width, height).
    loom::Rect rowHole(int row) const {
        const float half = static_cast<float>(GameConfig::m_CellSize) / 2;
        const loom::Vec2 first = cellPoint(0, row), last = cellPoint(4, row);
        const float left = std::min(first.x, last.x) - half, right = std::max(first.x, last.x) + half;
        // The y axis points up, so the top edge is the larger y, and the hole's origin is its top
        // left corner with the height measured downwards.
        const float top = std::max(first.y, last.y) + half, bottom = std::min(first.y, last.y) - half;
        return loom::Rect(left, top, right - left, top - bottom);
    }

    void showBoardPage() {
        Page page;
        page.holes = {rowHole(0)};
        page.type = TUTORIAL_STAGE;
        page.textKey = "tutorial_txt_step0201";
        page.boxStyle = 3;
        page.align = ALIGN_BOTTOM_CENTER;
        page.offsetY = 100;
        page.advancesOnTouch = false;
        // With a second page to go to, an unwanted move would show as current becoming 1.
        tutorial = ScriptedTutorial::create({page, page});
        GameManager::getInstance()->showTutorial(tutorial.get());
    }

    loom::RefPtr<ScriptedTutorial> tutorial;
};

TEST_F(TutorialBoardTest, ABoardPagePaintsThroughItsHoleOnlyAndDoesNotMoveOn) {
    showBoardPage();
    ASSERT_EQ(scene->getChildByTag(GameManager::kTutorialTag), tutorial.get());
    // All four cells are a 1 in kQuadrant, so a cell that stays empty was kept from the touch and
    // was not refused as a wrong move.
    const struct {
        const char* name;
        int column, row;
        bool painted;
    } cases[] = {
        {"in the hole", 0, 0, true},
        {"in the hole, the far end", 4, 0, true},
        {"outside, on the board", 0, 2, false},
        {"outside, last row", 1, 4, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(status(c.column, c.row), CELL_EMPTY);
        tap(c.column, c.row);
        EXPECT_EQ(status(c.column, c.row) == CELL_PAINTED, c.painted);
        EXPECT_EQ(tutorial->advances, 0) << "a board page moves on by the board, not by the touch";
        EXPECT_EQ(tutorial->current, 0u);
    }
    // One event for each of the two taps inside the hole; the blocked taps add none.
    EXPECT_EQ(log.count("update_board_item"), 2);
    EXPECT_TRUE(GameConfig::m_IsTutorial);
}

}  // namespace
