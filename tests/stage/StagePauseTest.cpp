/*
 * Opens the pause card of a stage, acts on it by tap, back key or removal, and compares its look,
 * the events heard and the moment it leaves. The tests that close the card run the closing frames
 * afterwards, so that late or doubled events also land in the list of heard events. That list and
 * the manager are shared by the rounds of a looped test, so a round clears the list before it
 * opens its own card.
 */
#include <gtest/gtest.h>

#include "OverlayTestSupport.h"
#include "stage/StagePause.h"

namespace {

using overlaytest::OverlayTest;

class StagePauseTest : public OverlayTest {
protected:
    // Hands back a card that has finished dropping in and is ready for taps.
    StagePause* openPause() { return showOpened(StagePause::create()); }
};

TEST_F(StagePauseTest, DropsInWithItsArtAndTheWandCounter) {
    StagePause* card = openPause();
    // Each entry gives kind, picture or caption, size and position. The vectors are compared
    // element by element, so the order counts as well.
    const std::vector<std::string> art = {
        "picture images/common/frame/frame_m.png 456x435 at 47,3",
        "text 'Pause' 280x50 at 45,150",
        "text 'Take a short break!' 280x45 at 42,95",
        "panel images/popup/puzzle/cbg_current.png 321x206 at 44,-43",
        "picture images/common/avatar/sleep.png 202x413 at -192,-16",
        "button images/common/btn/blue_big.png 180x70 'Resume' at 10,-6",
        "button images/common/btn/red_big.png 180x70 'Quit' at 10,-90",
        "button images/popup/stage/btn_retry.png 110x70 'Retry' at 135,-46",
    };
    EXPECT_EQ(overlaytest::describeArt(card), art);
    EXPECT_EQ(card->getContentSize(), loom::Size2(568, 443));
    EXPECT_EQ(card->getTweenType(), TWEEN_DROP);
    EXPECT_EQ(card->getDimLayer()->getOpacity(), static_cast<uint8_t>(0.4f * 255));
    ASSERT_NE(card->getWandWidget(), nullptr);
    EXPECT_EQ(card->getWandWidget()->getParent(), card) << "the counter stays put while the card moves";
    EXPECT_EQ(card->getWandWidget()->getPosition(), loom::Vec2(111, 1100 - 37));
    EXPECT_EQ(card->getLocalZOrder(), 10000);
    EXPECT_TRUE(card->isPopupReady());
}

TEST_F(StagePauseTest, EachButtonRaisesItsEventOnceBeforeClosing) {
    struct ButtonCase {
        const char* caption;
        const char* event;
    };
    const ButtonCase cases[] = {{"Resume", "resume"}, {"Quit", "quit"}, {"Retry", "retry"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        heard.clear();
        StagePause* card = openPause();
        std::vector<Result> results;
        // The callback keeps a reference to this round's vector, so the closing frames must run
        // before the round ends.
        card->closeCallback = [&results](Result result) { results.push_back(result); };
        tap(button(card, c.caption));
        // The answer comes first and close_popup second: a tap on Quit must give exactly quit,
        // close_popup.
        EXPECT_EQ(heardEvents(), (std::vector<std::string>{c.event, "close_popup"}));
        ASSERT_FALSE(heard.empty());
        EXPECT_FALSE(heard[0].closingWhenHeard) << "the scene hears the answer before the card leaves";
        EXPECT_TRUE(card->isClosing());
        EXPECT_TRUE(manager->getPopupTags().empty());
        frames(kCloseFrames);
        EXPECT_FALSE(onScene(card));
        // The closing result is the same for all three buttons; only the event tells which one was
        // tapped.
        ASSERT_EQ(results.size(), 1u);
        EXPECT_FALSE(results[0].confirmed);
        EXPECT_EQ(results[0].stage, 0);
        EXPECT_EQ(results[0].text, "");
    }
}

// A card answers once: a second tap, another button or the back key while it leaves add nothing.
TEST_F(StagePauseTest, AnswersOnceWhateverFollows) {
    struct SequenceCase {
        const char* name;
        std::vector<std::string> steps;
        std::vector<std::string> events;
    };
    // In the last two cases the back key itself raises resume, so the button tapped after it must
    // add nothing.
    const SequenceCase cases[] = {
        {"double tap on Resume", {"Resume", "wait", "Resume"}, {"resume", "close_popup"}},
        {"Resume then Quit while it leaves", {"Resume", "wait", "Quit"}, {"resume", "close_popup"}},
        {"Quit and Retry in one frame", {"Quit", "Retry"}, {"quit", "close_popup"}},
        {"Retry then the back key", {"Retry", "back"}, {"retry", "close_popup"}},
        {"back key then Quit", {"back", "Quit"}, {"resume", "close_popup"}},
        {"back key then Resume", {"back", "wait", "Resume"}, {"resume", "close_popup"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        manager->changeScene(SCENE_STAGE);
        frames(1);
        // Cleared after the scene change and its frame, so that nothing raised by entering the
        // stage is counted.
        heard.clear();
        StagePause* card = openPause();
        play(card, c.steps);
        frames(kCloseFrames);
        EXPECT_EQ(heardEvents(), c.events);
        EXPECT_FALSE(onScene(card));
    }
}

// The back key reaches the card through the game manager; closing it ends the pause as Resume does.
TEST_F(StagePauseTest, BackKeyResumesOnceTheCardHasDroppedIn) {
    struct BackCase {
        const char* name;
        int framesOpen;
        bool queued;
        std::vector<std::string> events;
    };
    const BackCase cases[] = {
        {"dropped in", kOpenFrames, false, {"resume", "close_popup"}},
        {"still dropping", 20, false, {}},
        {"a request waits", kOpenFrames, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        manager->changeScene(SCENE_STAGE);
        frames(1);
        heard.clear();
        // Shown by hand instead of through openPause, because one case needs the card at frame 20,
        // still on its way in.
        StagePause* card = StagePause::create();
        manager->showPopup(card, false);
        watched = card;
        frames(c.framesOpen);
        if (c.queued) queueRequest();
        pressBack();
        EXPECT_EQ(heardEvents(), c.events);
        EXPECT_EQ(card->isClosing(), !c.events.empty());
        // The handler is a singleton, so a request left in its queue would outlive this round and
        // make the next back key go unanswered.
        NetworkHandler::getInstance()->queue.clear();
    }
}

// Taken off the screen with the other popups, the card leaves without a word.
TEST_F(StagePauseTest, RemovedWithThePopupsRaisesNothing) {
    StagePause* card = openPause();
    int callbacks = 0;
    card->closeCallback = [&callbacks](Result) { ++callbacks; };
    // Removal goes round the normal closing, so neither an event nor the close callback may
    // follow.
    manager->removeAllPopup();
    pressBack();  // no card now: the stage asks to quit instead
    frames(kCloseFrames);
    EXPECT_EQ(heardEvents(), std::vector<std::string>{});
    EXPECT_EQ(callbacks, 0);
    EXPECT_FALSE(onScene(card));
}

}  // namespace
