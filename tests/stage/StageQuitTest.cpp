/*
 * Drives the quit card of a stage through the overlay fixture and checks its layout, the events
 * its buttons raise and the pause that comes with it. A card is opened, answered by a tap or the
 * back key, and given enough frames to finish closing, while the events it raises gather in heard.
 * The tests that loop over cases clear that list in each pass, because the passes share one
 * fixture. The last test takes the road through the game manager and finds the card by its popup
 * tag.
 */
#include <gtest/gtest.h>

#include "OverlayTestSupport.h"
#include "stage/StageQuit.h"

namespace {

using overlaytest::OverlayTest;

class StageQuitTest : public OverlayTest {
protected:
    StageQuit* openQuit() { return showOpened(StageQuit::create()); }
};

TEST_F(StageQuitTest, ShowsTheWandItCostsBesideThePlayersWands) {
    // The counter checked at the end must read this 3, while the "-1" in the card's art is the
    // cost and does not depend on it.
    UserInfo::getInstance()->brush = 3;
    StageQuit* card = openQuit();
    // The order matters: it follows the children of the card's content, and the checks below pick
    // the wand, the bubble and the cost as entries 4, 5 and 6.
    const std::vector<std::string> art = {
        "picture images/common/frame/frame_m.png 456x435 at 47,3",
        "text 'Quit stage?' 280x50 at 44,147",
        "text 'Quitting costs one wand.' 280x45 at 42,108",
        "panel images/popup/puzzle/cbg_current.png 285x163 at 43,0",
        "picture images/common/item/item_wand.png 91x125 at -16,-4",
        "picture images/popup/stage/cbg_talkbox.png 160x100 at 85,4",
        "text '-1' 35x35 at 86,27",
        "picture images/common/avatar/surprise.png 174x370 at -219,-39",
        "button images/common/btn/blue_b.png 144x57 'Resume' at -32,-117",
        "button images/common/btn/red_b.png 144x57 'Quit' at 118,-117",
    };
    EXPECT_EQ(overlaytest::describeArt(card), art);
    EXPECT_EQ(card->getContentSize(), loom::Size2(581, 444));

    // The cost sits in the bubble, which opens right of the wand picture.
    const auto& children = card->getContent()->getChildren();
    // Stops the test before the fixed indexes below could reach past a shorter list.
    ASSERT_EQ(children.size(), art.size());
    const loom::Rect wand = children[4]->getBoundingBox();
    const loom::Rect bubble = children[5]->getBoundingBox();
    auto* cost = dynamic_cast<TextBox*>(children[6]);
    ASSERT_NE(cost, nullptr);
    EXPECT_EQ(cost->getTextAlign(), TEXT_MIDDLE_LEFT);
    EXPECT_TRUE(bubble.containsPoint(cost->getPosition()));
    EXPECT_GT(bubble.getMidX(), wand.getMaxX());

    // The player's own wands at the top left of the screen, apart from the card.
    loom::Node* counter = card->getWandWidget();
    ASSERT_NE(counter, nullptr);
    // The counter hangs on the card itself and not on its content, so it does not appear in the
    // art list above.
    EXPECT_EQ(counter->getParent(), card);
    EXPECT_EQ(counter->getPosition(), loom::Vec2(111, 1100 - 37));
    auto* count = dynamic_cast<TextBox*>(counter->getChildren().back());
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->getText(), "3");
}

TEST_F(StageQuitTest, EachButtonRaisesItsEventOnceBeforeClosing) {
    struct ButtonCase {
        const char* caption;
        const char* event;
    };
    const ButtonCase cases[] = {{"Resume", "resume"}, {"Quit", "quit"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        heard.clear();
        StageQuit* card = openQuit();
        std::vector<Result> results;
        // The lambda writes to a vector that lives for one pass only, so the card has to finish
        // closing before the pass ends.
        card->closeCallback = [&results](Result result) { results.push_back(result); };
        tap(button(card, c.caption));
        // Read straight after the tap, before the closing frames run: the answer and "close_popup"
        // are both out by then, in that order.
        EXPECT_EQ(heardEvents(), (std::vector<std::string>{c.event, "close_popup"}));
        ASSERT_FALSE(heard.empty());
        // Whoever listens for the answer still finds the card open, not on its way out.
        EXPECT_FALSE(heard[0].closingWhenHeard);
        frames(kCloseFrames);
        EXPECT_FALSE(onScene(card));
        ASSERT_EQ(results.size(), 1u);
        // Even Quit leaves this false: the choice travels as an event, and the callback only tells
        // that the card is gone.
        EXPECT_FALSE(results[0].confirmed);
    }
}

TEST_F(StageQuitTest, AnswersOnceWhateverFollows) {
    struct SequenceCase {
        const char* name;
        std::vector<std::string> steps;
        std::vector<std::string> events;
    };
    // The first answer wins. Resume and Quit tapped in one frame must give "resume" and
    // "close_popup", with no "quit" after them.
    const SequenceCase cases[] = {
        {"double tap on Quit", {"Quit", "wait", "Quit"}, {"quit", "close_popup"}},
        {"Quit then Resume while it leaves", {"Quit", "wait", "Resume"}, {"quit", "close_popup"}},
        {"Resume and Quit in one frame", {"Resume", "Quit"}, {"resume", "close_popup"}},
        {"Quit then the back key", {"Quit", "back"}, {"quit", "close_popup"}},
        // The back key answers as Resume does; a tap while the card leaves is no answer.
        {"back key then Quit", {"back", "Quit"}, {"resume", "close_popup"}},
        {"back key then Resume", {"back", "wait", "Resume"}, {"resume", "close_popup"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        manager->changeScene(SCENE_STAGE);
        frames(1);
        // Emptied after the scene change, so an event raised by the change is not counted for this
        // case.
        heard.clear();
        StageQuit* card = openQuit();
        play(card, c.steps);
        frames(kCloseFrames);
        EXPECT_EQ(heardEvents(), c.events);
        EXPECT_FALSE(onScene(card));
    }
}

// Play stands while the card is up: it raises "pause" with a marker (the picture hides, as for the
// pause button) once, when it opens.
TEST_F(StageQuitTest, OpeningTheCardPausesPlay) {
    std::vector<bool> pauses;
    listeners.push_back(dispatcher()->addCustomListener(
        "pause", [&pauses](loom::CustomEvent* event) { pauses.push_back(event->getUserData() != nullptr); }));
    // The listener is already in place, so a "pause" raised by entering the stage would show up as
    // an extra entry below.
    manager->changeScene(SCENE_STAGE);
    frames(1);
    StageQuit* card = openQuit();
    // One entry means one event, and true means it carried the marker. The same check after
    // closing shows that Resume adds no second pause.
    EXPECT_EQ(pauses, std::vector<bool>{true});
    tap(button(card, "Resume"));
    frames(kCloseFrames);
    EXPECT_EQ(pauses, std::vector<bool>{true});
    EXPECT_EQ(count("resume"), 1);
}

// The whole road of the back key in the stage: it opens the quit card, whose Quit answers.
TEST_F(StageQuitTest, BackKeyInTheStageOpensTheCardThatAnswers) {
    struct RoadCase {
        const char* name;
        const char* answer;  // the caption tapped, or "back"
        std::vector<std::string> events;
    };
    const RoadCase cases[] = {
        {"quit", "Quit", {"quit", "close_popup"}},
        {"resume", "Resume", {"resume", "close_popup"}},
        {"back again: play goes on", "back", {"resume", "close_popup"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        manager->changeScene(SCENE_STAGE);
        frames(1);
        heard.clear();
        manager->backButtonHandler();
        // Also guards the lookup below, which takes the first tag.
        ASSERT_EQ(manager->getPopupTags().size(), 1u);
        auto* card = manager->getCurrentScene()->getChildByTag<StageQuit>(manager->getPopupTags()[0]);
        ASSERT_NE(card, nullptr);
        // This card did not come from openQuit, so the test names the watched card and runs the
        // opening frames itself.
        watched = card;
        EXPECT_EQ(card->getLocalZOrder(), 10000);
        frames(kOpenFrames);
        if (std::string(c.answer) == "back")
            manager->backButtonHandler();
        else
            tap(button(card, c.answer));
        EXPECT_EQ(heardEvents(), c.events);
        frames(kCloseFrames);
        EXPECT_TRUE(manager->getPopupTags().empty());
        EXPECT_FALSE(onScene(card));
    }
}

}  // namespace
