/*
 * Plays items from the bar to their effect on a real board. A pick on the bar puts the board into
 * aiming, a touch on a cell releases the item, and the effect opens cells before painting goes on;
 * the random view skips the aiming. The tests follow the item count in three places that have to
 * agree: the user's data, the stored setting and the badge on the button. They also cover running
 * out, changing one's mind and the recommendation.
 */
#include <gtest/gtest.h>

#include "HudTestSupport.h"
#include "core/NetworkHandler.h"
#include "core/NetworkRequest.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/Settings.h"
#include "foundation/SpriteButton.h"
#include "stage/BoardItemUse.h"
#include "stage/GamePanel.h"
#include "stage/IngameItem.h"
#include "stage/IngameItemCount.h"
#include "stage/IngameItemPanel.h"
#include "stage/ItemKind.h"
#include "stage/ItemRecommend.h"
#include "stage/MarblePanel.h"

namespace {

// A 10 x 10 step of the fixture stage played with the HUD and its real item bar, as the stage
// scene holds them: the HUD above, the board on the sketchbook. No connection: every use is
// answered by the local store.
class ItemScenarioTest : public hudtest::HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        GamePanelHooks::useItemBar();
        log.watch({"update_items"});
        // Both the user's data and the stored settings get two of each kind, since the tests
        // expect the two to match after a use.
        for (int kind = ITEM_POTION; kind <= ITEM_RANDOM_VIEW; ++kind) {
            UserInfo::getInstance()->items[kind]->count = 2;
            UserInfo::getInstance()->items[kind]->unlock = true;
            loom::Settings::getInstance()->setInt("item_" + std::to_string(kind), 2);
        }
    }

    // Called by each test instead of SetUp, so that a test can change the stock before the bar is
    // built. It returns void because the ASSERT macros need that. Painting only begins once the
    // intro is over, and the bar is looked up through the HUD.
    void play() {
        makeStage(12, boardtest::readFixture("stage/board_step.json"));
        hud = GamePanel::create();
        ASSERT_NE(hud, nullptr);
        scene->addChild(hud.get());
        board = BoardMain::create(info.get(), 640, 620, BoardMetrics::kBoardSize);
        ASSERT_NE(board, nullptr);
        board->setPosition(0, 400);
        scene->addChild(board.get());
        finishIntro();
        ASSERT_EQ(board->getBoardState(), BOARD_PAINTING);
        bar = dynamic_cast<IngameItemPanel*>(hud->getItemPanel());
        ASSERT_NE(bar, nullptr);
    }

    IngameItem* item(int kind) const { return bar->getItem(kind); }
    void pick(int kind) { tapNode(item(kind)->getButton()); }
    int held(int kind) const { return UserInfo::getInstance()->items[kind]->count; }
    int openCells() const {
        int count = 0;
        // The flag counts as 0 or 1, so the difference of two calls is the number of cells a use
        // has finished.
        for (const auto& cell : board->getCells()) count += cell->finished;
        return count;
    }
    // A cell that no item has opened yet, with a line that still has work, searched from (column, row).
    GridCell openSpot(int column, int row) const {
        // Each row starts again at the given column, so cells to its left are not considered. With
        // no unfinished cell in that area the default GridCell comes back.
        for (int r = row; r < board->rows; ++r)
            for (int c = column; c < board->columns; ++c)
                if (!board->getCell(c, r)->finished) return {c, r};
        return {};
    }

    loom::RefPtr<GamePanel> hud;
    IngameItemPanel* bar = nullptr;
};

// The uses share one board, so earlier ones lower what later ones can open. The row broom clears
// row 2, which leaves nine of the ten cells in column 7 for the column broom. The stone's nine
// cells around column 5, row 7 stay clear of both lines.
TEST_F(ItemScenarioTest, EveryItemOnARunningBoard) {
    play();
    const struct {
        const char* name;
        int kind;
        GridCell at;
        int opensAtLeast;
    } uses[] = {
        {"potion", ITEM_POTION, {0, 0}, 1},
        {"row broom", ITEM_ROW_BROOM, {3, 2}, 10},
        {"column broom", ITEM_COLUMN_BROOM, {7, 5}, 9},
        {"stone", ITEM_STONE, {5, 7}, 9},
        {"random view", ITEM_RANDOM_VIEW, {}, 1},
    };
    for (const auto& use : uses) {
        SCOPED_TRACE(use.name);
        const int openBefore = openCells();
        pick(use.kind);
        EXPECT_TRUE(item(use.kind)->selected);
        EXPECT_EQ(item(use.kind)->getBadge()->getFace(), IngameItemCount::FACE_TICK);
        // The random view needs no target: picking it starts the effect at once.
        if (use.kind != ITEM_RANDOM_VIEW) {
            ASSERT_EQ(board->getBoardState(), BOARD_ITEM_AIMING);
            const GridCell at = openSpot(use.at.column, use.at.row);
            // The tap is split up because the outline has to be seen while the finger is still
            // down; lifting it uses the item.
            input()->began(0, cellPoint(at.column, at.row));
            input()->moved(0, cellPoint(at.column, at.row));
            EXPECT_FALSE(board->getStrokeDrawing()->getShapes().empty()) << "the target is outlined";
            input()->ended(0, cellPoint(at.column, at.row));
        }
        ASSERT_EQ(board->getBoardState(), BOARD_ITEM_EFFECT);
        // The count drops as the effect starts, before the store has answered.
        EXPECT_EQ(held(use.kind), 1) << "spent once";
        // Clicks on the bar wait for the effect.
        pick(ITEM_POTION);
        // A pick that got through would switch the item, or put the potion down in its own round.
        EXPECT_EQ(board->selectedItem, use.kind);
        seconds(3);
        EXPECT_GE(openCells() - openBefore, use.opensAtLeast);
        EXPECT_EQ(board->getBoardState(), BOARD_PAINTING);
        EXPECT_FALSE(item(use.kind)->selected) << "the button is put down after the effect";
        EXPECT_EQ(item(use.kind)->getBadge()->getFace(), IngameItemCount::FACE_COUNT);
        EXPECT_EQ(held(use.kind), 1) << "the local store's answer agrees";
        EXPECT_EQ(loom::Settings::getInstance()->getInt("item_" + std::to_string(use.kind), 0), 1);
    }
    EXPECT_EQ(log.count("update_paint"), 0) << "items never cost a marble";
    EXPECT_EQ(hud->getMarblePanel()->count, 5);
}

TEST_F(ItemScenarioTest, LastItemLeavesThePlusAndCannotBePickedAgain) {
    // Lowered before play() in both places, the second being the potion's stored count.
    UserInfo::getInstance()->items[ITEM_POTION]->count = 1;
    loom::Settings::getInstance()->setInt("item_1", 1);
    play();
    pick(ITEM_POTION);
    const GridCell at = openSpot(0, 0);
    tap(at.column, at.row);
    seconds(3);
    EXPECT_EQ(held(ITEM_POTION), 0);
    EXPECT_EQ(item(ITEM_POTION)->getBadge()->getFace(), IngameItemCount::FACE_PLUS);
    // With none left the bar does not pick it again: the board never hears of it.
    pick(ITEM_POTION);
    EXPECT_EQ(board->getBoardState(), BOARD_PAINTING);
    EXPECT_EQ(held(ITEM_POTION), 0);
}

// Picking another item while aiming swaps the selection; picking the selected one again puts it
// down and returns to painting. Neither costs anything, so no request may be queued.
TEST_F(ItemScenarioTest, SwitchingItemsWhileAiming) {
    play();
    pick(ITEM_STONE);
    pick(ITEM_ROW_BROOM);
    EXPECT_EQ(board->selectedItem, ITEM_ROW_BROOM);
    EXPECT_FALSE(item(ITEM_STONE)->selected);
    EXPECT_TRUE(item(ITEM_ROW_BROOM)->selected);
    pick(ITEM_ROW_BROOM);
    EXPECT_EQ(board->getBoardState(), BOARD_PAINTING);
    EXPECT_FALSE(item(ITEM_ROW_BROOM)->selected);
    EXPECT_TRUE(NetworkHandler::getInstance()->queue.empty()) << "nothing spent";
}

TEST_F(ItemScenarioTest, RecommendationFromTheBoard) {
    // The first five rows of the 10 x 10 board make 50 of 100 cells, just the half that a
    // recommendation needs.
    play();
    // Touch half of the cells so that the board can recommend.
    for (int index = 0; index < 50; ++index) board->getCell(index)->openItem();
    log.clear();
    coarseSeconds(15.25f);
    loom::Node* toast = hud->getChildByTag(GamePanel::kRecommendTag);
    ASSERT_NE(toast, nullptr);
    EXPECT_STREQ(toast->typeName(), "ItemRecommend");
    ASSERT_NE(bar->getArrow(), nullptr);
    // Picking an item puts the recommendation away.
    pick(ITEM_POTION);
    // Looked up afresh, since the old toast pointer may no longer be valid after the pick.
    EXPECT_EQ(hud->getChildByTag(GamePanel::kRecommendTag), nullptr);
    EXPECT_EQ(bar->getArrow(), nullptr);
}

}  // namespace
