/*
 * Drives the offers from the map as a player would: taps on pots and on the offer button, followed
 * by checks of which popup appears and what it opens. The real screens are installed except for
 * the stage card, whose hook records its calls in opened. Most tests set the player's progress and
 * wands first, then open the map, pump frames so the tap takes effect, and look for the popup
 * among the scene's children.
 */
#include <functional>
#include <vector>

#include "app/GameScreens.h"
#include "core/IapUtil.h"
#include "core/PaymentConfig.h"
#include "core/ProductKey.h"
#include "map/MapPanelHooks.h"
#include "map/MapTestSupport.h"
#include "map/OfferPanel.h"
#include "reward/RewardHooks.h"
#include "shop/EasterOfferPopup.h"
#include "shop/GoldBuyPopup.h"
#include "shop/OfferArt.h"
#include "shop/OfferHooks.h"
#include "shop/OutOfPopup.h"

namespace {

using namespace maptest;

// The map with the real out-of-wands offer plugged in as the game plugs it; the stage card stays
// a stand-in that writes down what it was opened for.
class OfferMapTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        PaymentConfig::initPayment();
        IapUtil::destroyInstance();
        GameScreens::install();
        // Set after install, so this hook is the one in force whatever install put there.
        EpisodeMainHooks::stageStart = [this](int stage) { return standIn("stage_start", stage, 0); };
    }
    void TearDown() override {
        manager->removeAllPopup();
        // The hooks are cleared before the base fixture goes, after the popups that could call
        // them.
        OfferHooks::clear();
        IapUtil::destroyInstance();
        MapTest::TearDown();
    }
    // Gives each stage up to the best one a record, so clearedUpTo(3, 0) leaves stages 1 to 3
    // cleared, pot 4 next and no wand in hand.
    void clearedUpTo(int bestStage, int wands) {
        playerAt(bestStage, 1, wands);
        for (int stage = 1; stage <= bestStage; ++stage) addRecord(stage, 3);
    }
    OutOfPopup* openOffer() const {
        loom::Scene* scene = manager->getCurrentScene();
        if (!scene) return nullptr;
        // A closing offer can still be a child of the scene, so it is passed over and null means
        // none is open.
        for (loom::Node* child : scene->getChildren())
            if (auto* offer = dynamic_cast<OutOfPopup*>(child))
                if (!offer->isClosing()) return offer;
        return nullptr;
    }
};

TEST_F(OfferMapTest, APotWithoutAWandOpensTheOfferAndOnlyItsSuccessOpensTheStage) {
    struct Case {
        const char* name;
        bool bought;
        std::vector<Opened> then;
    };
    // The last field is what the stage card must have heard: one opening for stage 4 after a
    // purchase, none after a close.
    const Case cases[] = {
        {"a wand bought", true, {{"stage_start", 4, 0}}},
        {"closed", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        opened.clear();
        clearedUpTo(3, 0);
        openMap();
        tapPot(4);
        frames(1);
        OutOfPopup* offer = openOffer();
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(offer->getPopupType(), POPUP_OUT_OF_WAND);
        EXPECT_EQ(offer->getStage(), 4);
        EXPECT_EQ(offer->getStep(), 1);
        // The tap alone must not open the stage; that waits for the offer's answer.
        EXPECT_TRUE(opened.empty());
        seconds(0.6);
        if (c.bought)
            offer->onBuyCallbackHandler();
        else
            offer->onClose();
        seconds(0.3);
        EXPECT_EQ(opened, c.then);
        // Leaving the map lets the next case start from a freshly opened one.
        manager->changeScene(SCENE_STAGE);
        frames(2);
    }
}

TEST_F(OfferMapTest, AnOfferAnsweringAfterTheMapWasLeftOpensNothing) {
    clearedUpTo(3, 0);
    openMap();
    tapPot(2);
    frames(1);
    // The reference keeps the offer alive past the scene change, so its handler can still be
    // called below.
    loom::RefPtr<OutOfPopup> offer(openOffer());
    ASSERT_NE(offer, nullptr);
    seconds(0.6);
    manager->changeScene(SCENE_STAGE);
    frames(2);
    offer->onBuyCallbackHandler();
    seconds(0.3);
    EXPECT_TRUE(opened.empty());
}

TEST_F(OfferMapTest, AGoldPriceAboveTheGoldHeldOpensTheGoldShopAboveTheOffer) {
    clearedUpTo(3, 0);
    // Five gold is less than one wand costs, so the tap has to lead to the gold shop instead of a
    // purchase.
    player()->coin = 5;
    openMap();
    tapPot(4);
    frames(1);
    OutOfPopup* offer = openOffer();
    ASSERT_NE(offer, nullptr);
    seconds(0.6);
    SpriteButton* oneWand = nullptr;
    for (loom::Node* child : offer->getContentNode()->getChildren())
        if (auto* button = dynamic_cast<SpriteButton*>(child))
            if (OfferArt::productKeyOf(button->getUserObject()) == ProductKey::WAND_1 &&
                button->isRepeatable())
                oneWand = button;
    ASSERT_NE(oneWand, nullptr);
    input()->tap(worldCentre(oneWand));
    frames(2);
    GoldBuyPopup* shop = nullptr;
    for (loom::Node* child : manager->getCurrentScene()->getChildren())
        if (auto* found = dynamic_cast<GoldBuyPopup*>(child)) shop = found;
    ASSERT_NE(shop, nullptr);
    // The higher tag puts the shop in front, while the offer stays open beneath it.
    EXPECT_GT(shop->getTag(), offer->getTag());
    EXPECT_FALSE(offer->isClosing());
    // No purchase may have been queued for the server. The empty check comes first because back()
    // on an empty queue is undefined.
    EXPECT_TRUE(NetworkHandler::getInstance()->queue.empty() ||
                NetworkHandler::getInstance()->queue.back()->cmd != "payment/postBuyProduct");
}

TEST_F(OfferMapTest, TheOfferButtonOpensTheRunningSeasonalOffer) {
    // The button shows from the tenth stage on.
    clearedUpTo(10, 5);
    // Both the kind and the time left are set before the map opens, so the panel is built with an
    // offer running.
    player()->offerType = 4;
    player()->offerLeftSeconds = 600;
    openMap();
    OfferPanel* panel = nullptr;
    for (loom::Node* child : map()->getChildren())
        if (auto* found = dynamic_cast<OfferPanel*>(child)) panel = found;
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->offerButton, nullptr);
    seconds(0.3);
    input()->tap(worldCentre(panel->offerButton.get()));
    frames(2);
    EasterOfferPopup* offer = nullptr;
    for (loom::Node* child : manager->getCurrentScene()->getChildren())
        if (auto* found = dynamic_cast<EasterOfferPopup*>(child)) offer = found;
    ASSERT_NE(offer, nullptr);
    EXPECT_FALSE(offer->isClosing());
}

TEST_F(OfferMapTest, TheOfferButtonAndTheArrivalSequenceGetTheSeasonalPopupOfTheirKind) {
    struct Case {
        const char* opener;
        std::function<BasePopup*(int)> hook;
    };
    // The hooks are copied here, after SetUp has installed them. Both paths must give the same
    // popup for the same kind.
    const Case openers[] = {{"offer button", MapPanelHooks::seasonalOffer},
                            {"arrival sequence", RewardHooks::seasonalOffer}};
    struct Kind {
        int type;
        const char* popup;
    };
    const Kind kinds[] = {{1, "BlackFridayOfferPopup"}, {2, "ChristmasOfferPopup"}, {4, "EasterOfferPopup"}};
    for (const Case& opener : openers) {
        // Calling an empty std::function would throw, so a hook that was never installed stops the
        // test with its name.
        ASSERT_TRUE(opener.hook) << opener.opener;
        for (const Kind& kind : kinds) {
            player()->offerType = kind.type;
            player()->offerLeftSeconds = 60;
            loom::RefPtr<BasePopup> popup(opener.hook(kind.type));
            ASSERT_NE(popup, nullptr) << opener.opener << " " << kind.type;
            EXPECT_STREQ(popup->typeName(), kind.popup);
        }
        // No popup once the offer has ended.
        player()->offerLeftSeconds = 0;
        EXPECT_EQ(opener.hook(4), nullptr) << opener.opener;
    }
}

}  // namespace
