#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../map/MapTestSupport.h"
#include "bridge/StandInActivity.h"
#include "reward/DailyStamp.h"
#include "reward/ItemGift.h"
#include "reward/ItemUnlock.h"
#include "reward/PopupSequence.h"
#include "reward/RatePopup.h"
#include "reward/RewardHooks.h"

namespace {

// The popup sequence on the real map, online through the stand-in activity, with the reward
// popups of this folder and stand-ins for the screens of other folders. The request queue is
// held: a reward popup waits for its answer until the test closes it.
class PopupSequenceTest : public maptest::MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        gk::StandInActivity::reset();
        gk::StandInActivity::setNetworkConnected(true);
        NetworkHandler::m_ReconnectStatus = 1;
        EpisodeMainHooks::popupSequence = [](EpisodeMain* map, Result result) {
            PopupSequence::onShowPopup(map, result);
        };
        RewardHooks::seasonalOffer = [this](int type) { return standIn("offer", type, 0); };
    }
    void TearDown() override {
        RewardHooks::clear();
        NetworkHandler::m_ReconnectStatus = 0;
        gk::StandInActivity::reset();
        MapTest::TearDown();
    }

    // A fresh visit: a new player, an empty mailbox, nothing opened yet.
    void startOver() {
        // Off the map first: leaving it spends what the last stage left in the mailbox.
        manager->changeScene(SCENE_STAGE);
        frames(2);
        manager->removeAllPopup();
        NetworkHandler::getInstance()->queue.clear();
        UserInfo::destroyInstance();
        emptyMailbox();
        opened.clear();
        cards.clear();
        // The rating prompt's memory of an earlier case.
        loom::Settings::getInstance()->deleteKey("gknot_rate_open_episode");
    }
    void recordsUpTo(int stage) {
        for (int s = 1; s <= stage; ++s) addRecord(s, 3);
    }
    void unlockAllItems() {
        for (int kind = 1; kind <= 5; ++kind) player()->items[kind]->unlock = true;
    }

    BasePopup* newestOpenPopup() const {
        const std::vector<int> tags = manager->getPopupTags();
        loom::Scene* scene = manager->getCurrentScene();
        for (auto tag = tags.rbegin(); scene && tag != tags.rend(); ++tag) {
            auto* popup = dynamic_cast<BasePopup*>(scene->getChildByTag(*tag));
            if (popup && !popup->isClosing()) return popup;
        }
        return nullptr;
    }
    static std::string describe(BasePopup* popup) {
        if (auto* card = dynamic_cast<maptest::StandInPopup*>(popup))
            return card->kind + "(" + std::to_string(card->stage) + ")";
        if (auto* gift = dynamic_cast<ItemGift*>(popup))
            return gift->popupType == POPUP_WELCOME_BACK ? "WelcomeBack"
                                                         : "OperatorGift(" + gift->giftIdx + ")";
        if (auto* unlock = dynamic_cast<ItemUnlock*>(popup))
            return "ItemUnlock(" + std::to_string(unlock->item) + ")";
        return popup->typeName();
    }
    // Opens the map and closes every popup as it comes, until nothing more opens for a while
    // (the list's move onwards takes about four seconds).
    std::vector<std::string> visitAndCloseEverything() {
        openMap();
        std::vector<std::string> shown;
        for (int look = 0; look < 32 && shown.size() < 12; ++look) {
            seconds(0.25);
            BasePopup* popup = newestOpenPopup();
            if (!popup) continue;
            shown.push_back(describe(popup));
            popup->onClose();
        }
        return shown;
    }
};

TEST_F(PopupSequenceTest, WalksTheSequenceToThePendingStage) {
    struct VisitCase {
        const char* name;
        std::function<void()> arrange;
        std::vector<std::string> shown;
        bool finished;
        std::vector<std::string> giftsLeft;
    };
    const auto everythingWaits = [this] {
        playerAt(20, 2, 5);
        recordsUpTo(20);
        unlockAllItems();
        claimJigsawGift();
        player()->offerType = 2;
        player()->offerLeftSeconds = 3600;
        EpisodeMain::m_UpdateStage = 20;
        EpisodeMain::m_NextStage = 21;
        EpisodeMain::m_EpisodeCompleted = true;
        EpisodeMain::m_WelcomeBackGift = true;
        EpisodeMain::m_DailyGift = true;
        EpisodeMain::m_AdminGiftList = {"7"};
    };
    const VisitCase cases[] = {
        {"nothing to show, nothing pending",
         [this] {
             playerAt(3);
             recordsUpTo(3);
             EpisodeMain::m_PlayedStage = 3;
         },
         {},
         true,
         {}},
        {"stage 5 cleared with a stamp due and two gifts, items still locked",
         [this] {
             playerAt(5);
             recordsUpTo(5);
             EpisodeMain::m_UpdateStage = 5;
             EpisodeMain::m_NextStage = 6;
             EpisodeMain::m_DailyGift = true;
             EpisodeMain::m_AdminGiftList = {"g1", "g2"};
         },
         {"OperatorGift(g1)", "ItemUnlock(1)", "stage_start(6)"},
         true,
         {"g2"}},
        {"every popup in turn",
         everythingWaits,
         {"OperatorGift(7)", "WelcomeBack", "DailyStamp", "offer(2)", "RatePopup", "jigsaw_book(2)",
          "stage_start(21)"},
         true,
         {}},
        {"offline: no gifts and no stamp",
         [&] {
             everythingWaits();
             gk::StandInActivity::setNetworkConnected(false);
         },
         {"offer(2)", "RatePopup", "jigsaw_book(2)", "stage_start(21)"},
         true,
         {"7"}},
        {"screens that cannot open are skipped",
         [&] {
             everythingWaits();
             RewardHooks::seasonalOffer = [](int) -> BasePopup* { return nullptr; };
             EpisodeMainHooks::jigsawBook = nullptr;
         },
         {"OperatorGift(7)", "WelcomeBack", "DailyStamp", "RatePopup", "stage_start(21)"},
         true,
         {}},
        {"no wands for the pending stage: the offer ends the sequence",
         [&] {
             everythingWaits();
             player()->brush = 0;
             EpisodeMain::m_AdminGiftList.clear();
             EpisodeMain::m_WelcomeBackGift = false;
             EpisodeMain::m_DailyGift = false;
             EpisodeMain::m_EpisodeCompleted = false;
             player()->offerType = 0;
         },
         {"out_of_wand(21)"},
         false,
         {}},
        {"unlimited wands, none in hand: the pending stage opens its card",
         [&] {
             everythingWaits();
             player()->brush = 0;
             player()->membershipType = 3;
             player()->membershipLeftSeconds = 86400;
             EpisodeMain::m_AdminGiftList.clear();
             EpisodeMain::m_WelcomeBackGift = false;
             EpisodeMain::m_DailyGift = false;
             EpisodeMain::m_EpisodeCompleted = false;
             player()->offerType = 0;
         },
         {"jigsaw_book(2)", "stage_start(21)"},
         true,
         {}},
        {"no wands and no offer to show: the sequence still ends",
         [&] {
             everythingWaits();
             player()->brush = 0;
             EpisodeMain::m_AdminGiftList.clear();
             EpisodeMain::m_WelcomeBackGift = false;
             EpisodeMain::m_DailyGift = false;
             EpisodeMain::m_EpisodeCompleted = false;
             player()->offerType = 0;
             EpisodeMainHooks::outOfPopup = [](POPUP_TYPE, int, int) -> BasePopup* { return nullptr; };
         },
         {"jigsaw_book(2)"},
         true,
         {}},
    };
    for (const VisitCase& c : cases) {
        SCOPED_TRACE(c.name);
        startOver();
        installStandIns();
        RewardHooks::seasonalOffer = [this](int type) { return standIn("offer", type, 0); };
        gk::StandInActivity::setNetworkConnected(true);
        c.arrange();
        EXPECT_EQ(visitAndCloseEverything(), c.shown);
        ASSERT_NE(map(), nullptr);
        EXPECT_EQ(map()->popupsFinished, c.finished);
        EXPECT_EQ(EpisodeMain::m_AdminGiftList, c.giftsLeft);
    }
}

TEST_F(PopupSequenceTest, TheOneShotNotesAreSpentAndTheOfferShowsOncePerRun) {
    playerAt(20, 2, 5);
    recordsUpTo(20);
    unlockAllItems();
    claimJigsawGift();
    player()->offerType = 4;
    player()->offerLeftSeconds = 3600;
    EpisodeMain::m_WelcomeBackGift = true;
    EpisodeMain::m_DailyGift = true;
    EXPECT_EQ(visitAndCloseEverything(), (std::vector<std::string>{"WelcomeBack", "DailyStamp", "offer(4)"}));
    EXPECT_FALSE(EpisodeMain::m_WelcomeBackGift);
    EXPECT_FALSE(EpisodeMain::m_DailyGift);
    EXPECT_FALSE(EpisodeMain::m_OpenOffer);

    // The next visit of the map shows none of them again.
    manager->changeScene(SCENE_STAGE);
    frames(2);
    EXPECT_EQ(visitAndCloseEverything(), std::vector<std::string>{});
    EXPECT_TRUE(map()->popupsFinished);
}

TEST_F(PopupSequenceTest, RunsOncePerVisit) {
    playerAt(5);
    recordsUpTo(5);
    EXPECT_EQ(visitAndCloseEverything(), std::vector<std::string>{"ItemUnlock(1)"});
    EXPECT_TRUE(map()->popupsFinished);
    const int step = map()->popupStep;
    map()->onShowPopup(Result());
    frames(2);
    EXPECT_EQ(newestOpenPopup(), nullptr);
    EXPECT_EQ(map()->popupStep, step + 1);
}

TEST_F(PopupSequenceTest, APopupRemovedWithoutItsCallbackStopsTheVisitsSequence) {
    playerAt(5);
    recordsUpTo(5);
    EpisodeMain::m_UpdateStage = 5;
    EpisodeMain::m_NextStage = 6;
    openMap();
    seconds(2.0);
    ASSERT_NE(dynamic_cast<ItemUnlock*>(newestOpenPopup()), nullptr);
    manager->removeAllPopup();
    seconds(5.0);
    EXPECT_TRUE(opened.empty()) << "the pending stage does not open by itself";
    EXPECT_FALSE(map()->popupsFinished);
}

TEST_F(PopupSequenceTest, TheReopenedJigsawBookHoldsTheSequenceUntilItCloses) {
    playerAt(5);
    recordsUpTo(5);
    EpisodeMain::m_PuzzleStage = 10;
    openMap();
    seconds(3.0);
    auto* book = dynamic_cast<maptest::StandInPopup*>(newestOpenPopup());
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(describe(book), "jigsaw_book(1)");
    EXPECT_EQ(map()->popupStep, 0) << "nothing of the sequence opens over the book";

    closeWith(book, Result());
    EXPECT_EQ(describe(newestOpenPopup()), "ItemUnlock(1)");
    newestOpenPopup()->onClose();
    seconds(0.5);
    EXPECT_TRUE(map()->popupsFinished);
}

TEST_F(PopupSequenceTest, WithoutABookToReopenTheSequenceStartsByItself) {
    playerAt(5);
    recordsUpTo(5);
    EpisodeMain::m_PuzzleStage = 10;
    EpisodeMainHooks::jigsawBook = nullptr;
    EXPECT_EQ(visitAndCloseEverything(), std::vector<std::string>{"ItemUnlock(1)"});
    EXPECT_TRUE(map()->popupsFinished);
    EXPECT_EQ(EpisodeMain::m_PuzzleStage, 0);
}

TEST_F(PopupSequenceTest, TheRatingPromptStoresTheEpisodeItOpenedOn) {
    playerAt(30, 3, 5);
    recordsUpTo(30);
    unlockAllItems();
    claimJigsawGift();
    EpisodeMain::m_EpisodeCompleted = true;
    EXPECT_EQ(visitAndCloseEverything(), std::vector<std::string>{"RatePopup"});
    EXPECT_EQ(loom::Settings::getInstance()->getInt("gknot_rate_open_episode", 0), 3);

    // One episode later it waits; two episodes later it asks again.
    for (int episode : {4, 5}) {
        SCOPED_TRACE(episode);
        manager->changeScene(SCENE_STAGE);
        frames(2);
        playerAt(30, episode, 5);
        EpisodeMain::m_EpisodeCompleted = true;
        const std::vector<std::string> expected =
            episode == 5 ? std::vector<std::string>{"RatePopup"} : std::vector<std::string>{};
        EXPECT_EQ(visitAndCloseEverything(), expected);
    }
}

}  // namespace
