/*
 * Runs the real episode map together with the game's own popups and checks two ways from the map
 * to them: the option button opens the settings, and a new player is offered the language list. A
 * test sets up the player, opens the map, lets some seconds pass and then reads the type names of
 * the open popups.
 */
#include <gtest/gtest.h>

#include "app/GameScreens.h"
#include "map/MapTestSupport.h"
#include "shop/LanguagePopup.h"
#include "shop/SettingPopup.h"
#include "stage/OptionPanel.h"

namespace {

// The episode map with the game's own screens plugged in.
class MapOptionsTest : public maptest::MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        // Installed after the base fixture is ready and before a test opens its map, so the map
        // finds the real screens.
        GameScreens::install();
    }
    OptionPanel* optionPanel() const {
        if (!map()) return nullptr;
        for (loom::Node* child : map()->getChildren())
            if (auto* panel = dynamic_cast<OptionPanel*>(child)) return panel;
        return nullptr;
    }
    std::vector<std::string> popupTypes() const {
        std::vector<std::string> types;
        // Popups are children of the current scene under the tags the manager hands out. Each
        // listed tag must have its node there, as the result is used unchecked.
        for (int tag : manager->getPopupTags())
            types.push_back(manager->getCurrentScene()->getChildByTag(tag)->typeName());
        return types;
    }
};

TEST_F(MapOptionsTest, TheMapsOptionButtonOpensTheSettings) {
    playerAt(25);
    ASSERT_NE(openMap(), nullptr);
    seconds(1);
    OptionPanel* panel = optionPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getGameState(), GAME_STATE_MAP);
    // On the map the panel has no list of options, so one tap on its button leads straight to the
    // settings.
    EXPECT_EQ(panel->getOptionList(), nullptr);
    // The map may have opened popups of its own, so the test looks for one more than before, with
    // the new one last.
    const std::vector<std::string> before = popupTypes();
    loom::Node* button = panel->getOptionButton();
    loom::Director::getInstance()->getTouchInput()->tap(
        button->getParent()->convertToWorldSpace(button->getPosition()));
    frames(2);
    std::vector<std::string> after = popupTypes();
    ASSERT_EQ(after.size(), before.size() + 1);
    EXPECT_EQ(after.back(), "SettingPopup");
}

TEST_F(MapOptionsTest, ANewPlayerOnAnotherLanguageIsOfferedTheChoice) {
    playerAt(0);
    player()->isNewUser = true;
    ASSERT_NE(openMap(), nullptr);
    seconds(2);
    const std::vector<std::string> types = popupTypes();
    // The language list may share the scene with other popups, so its place in the order is left
    // open.
    EXPECT_NE(std::find(types.begin(), types.end(), "LanguagePopup"), types.end());
}

}  // namespace
