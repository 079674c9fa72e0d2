#include <gtest/gtest.h>

#include "PanelTestSupport.h"
#include "app/GameScreens.h"
#include "core/PaymentConfig.h"
#include "map/PanelCounter.h"
#include "reward/RewardHooks.h"
#include "shop/OfferHooks.h"
#include "stage/ItemBuyHooks.h"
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
        OfferHooks::clear();
        RewardHooks::clear();
        ItemBuyHooks::clear();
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
    // The drawer pointer was taken before the resize, so the same panel has to move: x is 1280 -
    // 90 = 1190 and y is the full height.
    EXPECT_EQ(drawer->drawer->getPosition(), loom::Vec2(1190, 720));
}

TEST_F(MapPanelsWiringTest, TheCountersAndTheOfferButtonOpenTheRealScreens) {
    PaymentConfig::initPayment();
    struct OpenCase {
        const char* name;
        // Takes the map as an argument because each case opens the map again and must find the
        // button on the current one.
        loom::Node* (*button)(EpisodeMain*);
        const char* popup;
    };
    const OpenCase cases[] = {
        {"wands",
         [](EpisodeMain* m) -> loom::Node* {
             return dynamic_cast<UserPanel*>(m->userPanel.get())->wandButton.get();
         },
         "UserBuyPopup"},
        {"gold",
         [](EpisodeMain* m) -> loom::Node* {
             return dynamic_cast<UserPanel*>(m->userPanel.get())->goldButton.get();
         },
         "GoldBuyPopup"},
        {"pieces",
         [](EpisodeMain* m) -> loom::Node* {
             return dynamic_cast<UserPanel*>(m->userPanel.get())->pieceButton.get();
         },
         "UserBuyPopup"},
        {"offer",
         [](EpisodeMain* m) -> loom::Node* {
             return dynamic_cast<OfferPanel*>(m->offerPanel.get())->offerButton.get();
         },
         "EasterOfferPopup"},
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.name);
        playerAt(25, 3);
        player()->offerType = 4;
        player()->offerLeftSeconds = 1000;
        // The arrival sequence shows no offer of its own.
        EpisodeMain::m_OpenOffer = false;
        openMap();
        // Clears whatever arrival has already opened, then waits 18 frames, longer than the 0.2
        // second popupDelay(0). A popup still left after that would join the list below and fail
        // the comparison.
        manager->removeAllPopup();
        seconds(0.3);
        loom::Node* button = c.button(map());
        ASSERT_NE(button, nullptr);
        input()->tap(worldCentre(button));
        frames(2);
        std::vector<std::string> shown;
        for (int tag : manager->getPopupTags())
            shown.push_back(manager->getCurrentScene()->getChildByTag(tag)->typeName());
        // Comparing the whole list fails on a missing popup as well as on an extra one.
        EXPECT_EQ(shown, (std::vector<std::string>{c.popup}));
        manager->removeAllPopup();
        frames(1);
    }
}

}  // namespace
