/*
 * Checks the seasonal offer button on the map: which pictures it shows, how its countdown runs and
 * what a tap opens. A test writes the offer's type and remaining seconds into the player, opens
 * the map and inspects the OfferPanel built from them. Later changes reach the panel in two ways,
 * through its scheduled refresh, for which the tests wait 0.6 s, or at once through the
 * update_offer event. The map must be opened after the player is set up. OfferButtonLook, which
 * decides whether an offer shows and how it looks, is checked on its own at the end.
 */
#include <gtest/gtest.h>

#include "PanelTestSupport.h"
#include "engine/nodes/Label.h"
#include "map/OfferButtonLook.h"

namespace {

using maptest::PanelTest;
using maptest::picturePath;

class OfferPanelTest : public PanelTest {
protected:
    // Call this before openMap() to have the panel built from these values. The episode is 2
    // whatever the stage, since the cases here vary just the best stage, the type and the time.
    void offerOf(int bestStage, int offerType, int secondsLeft) {
        playerAt(bestStage, 2);
        player()->offerType = offerType;
        player()->offerLeftSeconds = secondsLeft;
    }
    // Lists the pictures in child order, so the button comes before its time plate. A button gives
    // the path of its sheet, text boxes are skipped, and other children give their own path.
    static std::vector<std::string> pictures(const loom::Node* panel) {
        std::vector<std::string> found;
        for (loom::Node* child : panel->getChildren()) {
            if (auto* button = dynamic_cast<SpriteButton*>(child))
                found.push_back(picturePath(button->getSheet()));
            else if (!dynamic_cast<TextBox*>(child))
                found.push_back(picturePath(child));
        }
        return found;
    }
    // Tells whether the panel still has its countdown scheduled, which can be true even when it
    // shows nothing.
    bool ticking(OfferPanel* panel) const { return panel->isScheduled(OfferPanel::kTimeKey); }
};

TEST_F(OfferPanelTest, ShowsTheButtonOfTheRunningOfferWithItsCountdown) {
    struct OfferCase {
        const char* name;
        int bestStage;
        int offerType;
        int secondsLeft;
        std::vector<std::string> pictures;  // button, then time plate
        float buttonY;
        float plateY;
        loom::Vec2 timeAt;
        bool outlined;
        bool ticking;
    };
    // The time text sits 4 below the centre of its plate in each look: -44 and -48, -108 and -112,
    // -165 and -169. Christmas has its own button but shares the Easter time plate. Type 3 has no
    // look, so nothing is drawn, yet its countdown is scheduled because the stage and the time
    // allow an offer.
    const OfferCase cases[] = {
        {"best stage 9", 9, 4, 3600, {}, 0, 0, {}, false, false},
        {"no time left", 30, 4, 0, {}, 0, 0, {}, false, false},
        {"easter",
         10,
         4,
         3600,
         {"images/season/easter/btn.png", "images/season/easter/bg_time.png"},
         0,
         -44,
         loom::Vec2(5, -48),
         false,
         true},
        {"black friday",
         10,
         1,
         61,
         {"images/season/blackfriday/btn.png", "images/season/blackfriday/bg_time.png"},
         -20,
         -108,
         loom::Vec2(5, -112),
         true,
         true},
        {"christmas",
         50,
         2,
         7200,
         {"images/season/christmas/btn.png", "images/season/easter/bg_time.png"},
         -53,
         -165,
         loom::Vec2(5, -169),
         false,
         true},
        {"an unknown offer", 50, 3, 7200, {}, 0, 0, {}, false, true},
    };
    for (const OfferCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The player is a singleton, so it is dropped here to keep the values of one case out of
        // the next. offerOf() then fills a new one.
        UserInfo::destroyInstance();
        offerOf(c.bestStage, c.offerType, c.secondsLeft);
        openMap();
        OfferPanel* panel = offerPanel();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->getPosition(), MapLayout::offerPanel(MapLayout::current()));
        EXPECT_EQ(pictures(panel), c.pictures);
        EXPECT_EQ(ticking(panel), c.ticking);
        // Without a button there must be no time label either, and the checks below would read
        // through null pointers.
        if (c.pictures.empty()) {
            EXPECT_EQ(panel->timeLabel, nullptr);
            continue;
        }
        ASSERT_NE(panel->offerButton, nullptr);
        EXPECT_EQ(panel->offerButton->getPositionY(), c.buttonY);
        EXPECT_TRUE(panel->offerButton->isEnabled());
        ASSERT_NE(panel->timeLabel, nullptr);
        EXPECT_EQ(panel->timeLabel->getPosition(), c.timeAt);
        EXPECT_EQ(panel->timeLabel->getBoxWidth(), 86);
        EXPECT_EQ(panel->timeLabel->getBoxHeight(), 25);
        EXPECT_EQ(text(panel->timeLabel.get()),
                  StringUtil::getSecondToTimeString(c.secondsLeft, true, false));
        const loom::Label* label = panel->timeLabel->getTextLabel();
        ASSERT_NE(label, nullptr);
        // Black Friday draws white on a black outline; the others keep the style's look.
        EXPECT_EQ(label->getOutlineColor() == loom::Rgba8(0, 0, 0, 255), c.outlined);
        if (c.outlined) {
            EXPECT_EQ(label->getOutlineWidth(), 2.0f);
            EXPECT_EQ(label->getTextColor(), loom::Rgba8(255, 255, 255, 255));
        }
        for (loom::Node* child : panel->getChildren()) {
            // What is neither a button nor a text box is the time plate, for which the panel has
            // no field that this test could read.
            if (!dynamic_cast<SpriteButton*>(child) && !dynamic_cast<TextBox*>(child)) {
                EXPECT_EQ(child->getPositionY(), c.plateY);
            }
        }
    }
}

TEST_F(OfferPanelTest, TheCountdownFollowsTheGameClockAndTheButtonGoesWhenItEnds) {
    offerOf(12, 4, 3);
    openMap();
    OfferPanel* panel = offerPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->timeLabel, nullptr);
    EXPECT_EQ(text(panel->timeLabel.get()), "00:03");
    // The test sets the remaining time by hand and the label follows, so the panel shows the
    // player's value and does not count down by itself.
    player()->offerLeftSeconds = 2;
    seconds(0.6);
    EXPECT_EQ(text(panel->timeLabel.get()), "00:02");
    player()->offerLeftSeconds = 0;
    seconds(0.6);
    // At zero the refresh removes button, plate and text together and ends its own schedule.
    EXPECT_TRUE(panel->getChildren().empty());
    EXPECT_EQ(panel->timeLabel, nullptr);
    EXPECT_FALSE(ticking(panel));
}

TEST_F(OfferPanelTest, AnUnknownOfferKeepsTheScheduleUntilTheOfferEnds) {
    offerOf(12, 3, 100);
    openMap();
    OfferPanel* panel = offerPanel();
    ASSERT_NE(panel, nullptr);
    // Several refreshes pass in this time. None of them may stop the schedule, since the offer
    // still has time left.
    seconds(2);
    EXPECT_TRUE(panel->getChildren().empty());
    EXPECT_TRUE(ticking(panel));
    // The remaining seconds are not touched, so it is the type 0 that ends the schedule here.
    player()->offerType = 0;
    seconds(0.6);
    EXPECT_FALSE(ticking(panel));
}

TEST_F(OfferPanelTest, UpdateOfferRebuildsTheButton) {
    // Type 0 with no time left builds an empty panel, so the button found later must come from the
    // event.
    offerOf(12, 0, 0);
    openMap();
    OfferPanel* panel = offerPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->offerButton, nullptr);
    player()->offerType = 1;
    player()->offerLeftSeconds = 500;
    dispatcher()->dispatchCustomEvent("update_offer", nullptr);
    ASSERT_NE(panel->offerButton, nullptr);
    EXPECT_EQ(picturePath(panel->offerButton->getSheet()), "images/season/blackfriday/btn.png");
    // A second rebuild replaces the button rather than adding one.
    dispatcher()->dispatchCustomEvent("update_offer", nullptr);
    EXPECT_EQ(childrenOf<SpriteButton>(panel).size(), 1u);
}

TEST_F(OfferPanelTest, TheButtonOpensTheOfferOfItsTypeEvenAfterTheSequenceShowedOne) {
    struct OpenCase {
        int offerType;
        bool opens;
    };
    const OpenCase cases[] = {{4, true}, {1, true}, {2, true}};
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.offerType);
        // The list of opened popups grows from case to case, and the check below expects exactly
        // one entry.
        opened.clear();
        offerOf(12, c.offerType, 500);
        // The flag is static and outlives the map, so each case sets it to the same value before
        // opening its own.
        EpisodeMain::m_OpenOffer = false;
        openMap();
        OfferPanel* panel = offerPanel();
        ASSERT_NE(panel, nullptr);
        afterGuard();
        tapNode(panel->offerButton.get());
        ASSERT_EQ(opened.size(), 1u);
        // The entry carries the offer type, which proves that the popup was opened for the running
        // offer and not for a fixed one.
        EXPECT_EQ(opened[0], (maptest::Opened{"seasonal_offer", c.offerType, 0}));
        ASSERT_NE(openCard(), nullptr);
        EXPECT_EQ(openCard()->getLocalZOrder(), GameManager::kPopupOrder);
        // The card is taken away before the next case opens its map, so that openCard() there
        // cannot find this one.
        manager->removeAllPopup();
        frames(1);
    }
}

TEST_F(OfferPanelTest, NoOfferProductsOrAnUnknownTypeOpenNothing) {
    offerOf(12, 4, 500);
    openMap();
    OfferPanel* panel = offerPanel();
    ASSERT_NE(panel, nullptr);
    // The offer ended between two refreshes: the product list is empty.
    player()->offerLeftSeconds = 0;
    // The handler is called directly and no time passes, so the panel has not yet noticed that the
    // offer ended. This is the moment in which a player could still tap the old button.
    panel->onOpenOffer();
    player()->offerLeftSeconds = 500;
    // With time left again, the unknown type is the one remaining reason to open nothing.
    player()->offerType = 3;
    panel->onOpenOffer();
    EXPECT_TRUE(opened.empty());
}

TEST(OfferButtonLookRules, OffersShowFromStageTenWithTimeLeft) {
    struct ShownCase {
        int bestStage;
        int secondsLeft;
        bool shown;
    };
    // Both limits are tested on each side: stage 9 is too low and 10 is enough, 1 second is enough
    // and 0 is not. A high stage does not make up for negative time.
    const ShownCase cases[] = {
        {9, 100, false}, {10, 100, true}, {10, 1, true}, {10, 0, false}, {700, -5, false}};
    for (const ShownCase& c : cases)
        EXPECT_EQ(OfferButtonLook::isOfferShown(c.bestStage, c.secondsLeft), c.shown)
            << c.bestStage << " " << c.secondsLeft;
    OfferButtonLook look;
    // Types 1, 2 and 4 have a look. The gap at 3 and the values outside that range must be
    // refused, and the returned flag is what tells the caller so.
    for (int type : {0, 3, 5, -1}) EXPECT_FALSE(OfferButtonLook::lookFor(type, look)) << type;
}

}  // namespace
