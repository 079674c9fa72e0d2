#include <gtest/gtest.h>

#include "PanelTestSupport.h"
#include "app/GameScreens.h"
#include "stage/StageCardHooks.h"
#include "stage/StageMainHooks.h"

namespace {

using maptest::MapTest;

// The game plugs the real panels into the map at launch.
class MapPanelsWiringTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        EpisodeMainHooks::clear();
        GameScreens::install();
        installStandIns();
    }
    void TearDown() override {
        StageMainHooks::clear();
        StageCardHooks::m_StageLoader = nullptr;
        StageCardHooks::m_TutorialMaker = nullptr;
        MapPanelHooks::clear();
        MapTest::TearDown();
    }
};

TEST_F(MapPanelsWiringTest, TheMapCarriesTheRealPanels) {
    playerAt(25, 3);
    openMap();
    ASSERT_NE(map(), nullptr);
    EXPECT_NE(dynamic_cast<UserPanel*>(map()->userPanel.get()), nullptr);
    EXPECT_NE(dynamic_cast<OfferPanel*>(map()->offerPanel.get()), nullptr);
    EXPECT_NE(dynamic_cast<PagerPanel*>(map()->pagerPanel.get()), nullptr);
    auto* drawer = dynamic_cast<NavigatePanel*>(map()->navigatePanel.get());
    ASSERT_NE(drawer, nullptr);

    // "update_offer" and a size change reach the panels through the map.
    player()->offerType = 4;
    player()->offerLeftSeconds = 100;
    dispatcher()->dispatchCustomEvent("update_offer", nullptr);
    EXPECT_NE(dynamic_cast<OfferPanel*>(map()->offerPanel.get())->offerButton, nullptr);
    config->setContentSize(1280, 720);
    map()->onResize();
    EXPECT_EQ(drawer->drawer->getPosition(), loom::Vec2(1190, 720));
}

}  // namespace
