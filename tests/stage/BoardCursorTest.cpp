/*
 * Drives the board cursor and its count badge directly, without a board, and reads back what they
 * show. The badge is fed a series of counts and its pictures and text are compared after each one.
 * The cursor is switched to an item and back, which swaps its icon and hides or shows the badge.
 * Icon positions depend on the global cell size at the moment the item is taken up.
 */
#include <gtest/gtest.h>

#include "BoardTestSupport.h"
#include "foundation/TextBox.h"
#include "stage/BoardCursor.h"
#include "stage/BoardCursorInfo.h"

namespace {

class BoardCursorTest : public ::testing::Test {
protected:
    void SetUp() override {
        loom::FileUtils::getInstance()->setSearchPaths({GK_FIXTURES_DIR, GK_ASSETS_DIR});
        GameConfig::m_CellSize = 40;
    }

    // What the badge shows: picture paths, and the number's text.
    static std::vector<std::string> looks(const BoardCursorInfo* badge) {
        std::vector<std::string> shown;
        // The badge's first child is the container for what it shows, so the list follows the
        // order in which pictures and number were added to it.
        const loom::Node* pictures = badge->getChildren().front();
        for (loom::Node* child : pictures->getChildren()) {
            if (auto* sprite = dynamic_cast<loom::Sprite*>(child)) shown.push_back(sprite->getTexturePath());
            if (auto* box = dynamic_cast<TextBox*>(child)) shown.push_back(box->getText());
        }
        return shown;
    }

    TestEnvironment env;
};

TEST_F(BoardCursorTest, BadgeShowsCheckBlankOrTheCount) {
    loom::RefPtr<BoardCursorInfo> badge = BoardCursorInfo::create();
    const std::string coloured = "images/stage/cbg_colored.png";
    // One badge goes through all the steps in order, so each list also proves that nothing from
    // the step before is left over. Zero shows the check, -1 the blank picture without a number,
    // and the return to 0 after 12 must look just like the start.
    const struct {
        int count;
        std::vector<std::string> shown;
    } steps[] = {
        {0, {coloured, "images/stage/cbg_colored_check.png"}},
        {3, {coloured, "3"}},
        {4, {coloured, "4"}},
        {-1, {"images/stage/cbg_blank.png"}},
        {12, {coloured, "12"}},
        {0, {coloured, "images/stage/cbg_colored_check.png"}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.count);
        badge->onUpdate(step.count);
        EXPECT_EQ(badge->getCount(), step.count);
        EXPECT_EQ(looks(badge.get()), step.shown);
    }
}

TEST_F(BoardCursorTest, ItemIconsReplaceTheWand) {
    loom::RefPtr<BoardCursor> cursor = BoardCursor::create();
    // The potion sits at half a cell with the fraction dropped: 45 / 2 gives 22. The stone is
    // placed one whole cell to the right and down, at (45, -45) for a cell of 45, and both brooms
    // stay at the origin. Kind 9 has no icon, so no sprite is expected.
    const struct {
        int cell;
        int kind;
        const char* icon;
        loom::Vec2 at;
    } cases[] = {
        {40, 1, "images/stage/icon_potion.png", {20, 20}},
        {45, 1, "images/stage/icon_potion.png", {22, 22}},  // whole-point halves, like the cells
        {40, 2, "images/stage/icon_row_broom.png", {0, 0}},
        {40, 3, "images/stage/icon_column_broom.png", {0, 0}},
        {40, 4, "images/stage/icon_stone.png", {40, -40}},
        {45, 4, "images/stage/icon_stone.png", {45, -45}},
        {40, 9, nullptr, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " on a cell of " + std::to_string(c.cell));
        // Set before useItem, because the same cursor serves cells of 40 and 45 and must place the
        // icon by the current size.
        GameConfig::m_CellSize = c.cell;
        cursor->useItem(c.kind);
        EXPECT_FALSE(cursor->getBadge()->isVisible());
        auto* icon = dynamic_cast<loom::Sprite*>(cursor->getIcon());
        if (!c.icon) {
            EXPECT_EQ(icon, nullptr);
        } else {
            ASSERT_NE(icon, nullptr);
            EXPECT_EQ(icon->getTexturePath(), c.icon);
            EXPECT_EQ(icon->getPosition(), c.at);
        }
        // The wand has to come back at the same fixed place for each cell size, even after a kind
        // without an icon.
        cursor->unUseItem();
        EXPECT_TRUE(cursor->getBadge()->isVisible());
        auto* wand = dynamic_cast<loom::Sprite*>(cursor->getIcon());
        ASSERT_NE(wand, nullptr);
        EXPECT_EQ(wand->getTexturePath(), "images/stage/icon_wand.png");
        EXPECT_EQ(wand->getPosition(), loom::Vec2(22, -22));
    }
    EXPECT_EQ(cursor->getBadge()->getPosition(), loom::Vec2(12, -35));
}

}  // namespace
