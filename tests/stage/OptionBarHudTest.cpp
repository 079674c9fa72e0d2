/*
 * Checks the option bar inside the stage HUD with a board below it. The button is disabled during
 * the board's intro and works once "game_start" has been sent. A touch on the board then does two
 * things at once: it closes the open bar and paints the cell.
 */
#include <gtest/gtest.h>

#include "HudTestSupport.h"
#include "app/GameScreens.h"
#include "foundation/SpriteButton.h"
#include "map/EpisodeMainHooks.h"
#include "stage/CellStatus.h"
#include "stage/GamePanel.h"
#include "stage/OptionPanel.h"
#include "stage/StageCardHooks.h"
#include "stage/StageMainHooks.h"

namespace {

using boardtest::quadrantDefinition;

const std::vector<std::string> kQuadrant = {"11011", "00000", "11100", "10101", "01110"};

// The stage HUD with the game's own option bar, over a real board.
class OptionBarHudTest : public hudtest::HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        // Has to run before the HUD is created, because it sets the hook that supplies the option
        // bar.
        GameScreens::install();
        makeStage(12, quadrantDefinition(kQuadrant), 1);
        hud = GamePanel::create();
        ASSERT_TRUE(hud);
        scene->addChild(hud.get());
        addBoard();
        frames(1);
    }
    void TearDown() override {
        // The hooks are static and would otherwise stay set for later tests. The HUD is released
        // before the base fixture is torn down.
        EpisodeMainHooks::clear();
        StageMainHooks::clear();
        StageCardHooks::m_StageLoader = nullptr;
        hud = nullptr;
        HudFixture::TearDown();
    }
    // Null when the HUD carries some other node in place of the game's own bar.
    OptionPanel* panel() const { return dynamic_cast<OptionPanel*>(hud->getOptionPanel()); }
    float barX() const { return panel()->getOptionList()->getSlideLayer()->getPositionX(); }

    loom::RefPtr<GamePanel> hud;
};

TEST_F(OptionBarHudTest, TheBarOpensOncePlayStartsAndATouchOnTheBoardClosesItAndPaints) {
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(panel()->getGameState(), GAME_STATE_STAGE);
    // The board's intro is still running.
    EXPECT_FALSE(panel()->getOptionButton()->isEnabled());
    // A tap on the disabled button must leave nothing behind that opens the bar later.
    tapNode(panel()->getOptionButton());
    EXPECT_FALSE(panel()->getOptionList()->getIsOpen());

    finishIntro();
    ASSERT_EQ(log.count("game_start"), 1);
    EXPECT_TRUE(panel()->getOptionButton()->isEnabled());
    tapNode(panel()->getOptionButton());
    seconds(0.5f);
    EXPECT_TRUE(panel()->getOptionList()->getIsOpen());
    EXPECT_EQ(barX(), 15);

    const int before = status(0, 0);
    // Makes sure that the painted state seen at the end comes from this tap.
    ASSERT_NE(before, CELL_PAINTED);
    tap(0, 0);
    seconds(0.5f);
    EXPECT_FALSE(panel()->getOptionList()->getIsOpen());
    EXPECT_EQ(barX(), -470);
    // The same touch reached the board.
    EXPECT_EQ(status(0, 0), CELL_PAINTED);
}

}  // namespace
