/*
 * Drives the card that asks a player whether to keep playing or lose the jigsaw pieces found, from
 * its drawn parts to the Result it hands back. openKeep() hooks up the close callback before the
 * card is shown, play() turns short words into taps, key presses and waits, and the callback
 * gathers each answer. An answer arrives only once the card has left, so the tests let
 * kCloseFrames pass before they read it.
 */
#include <gtest/gtest.h>

#include "OverlayTestSupport.h"
#include "stage/StageKeep.h"

namespace {

using overlaytest::OverlayTest;

class StageKeepTest : public OverlayTest {
protected:
    // Shows the card with a callback that writes down every Result it hands over.
    StageKeep* openKeep(int pieces) {
        StageKeep* card = StageKeep::create(pieces);
        card->closeCallback = [this](Result result) { results.push_back(result); };
        return showOpened(card);
    }
    // The close button is the one without a caption.
    static SpriteButton* closeButton(const StageKeep* card) { return button(card, "<none>"); }

    // "keep" taps Keep playing, "close" the close button, "back" presses the back key, "wait"
    // lets three frames pass.
    void play(StageKeep* card, const std::vector<std::string>& steps) {
        for (const std::string& step : steps) {
            if (step == "keep")
                tap(button(card, "Keep playing"));
            else if (step == "close")
                tap(closeButton(card));
            else if (step == "back")
                pressBack();
            else if (step == "wait")
                frames(3);
        }
    }

    // Filled by the callback that openKeep() sets. A test that opens several cards has to empty it
    // between them, or the count of one Result per card no longer holds.
    std::vector<Result> results;
};

TEST_F(StageKeepTest, WarnsWithThePiecesFound) {
    StageKeep* card = openKeep(2);
    // The comparison covers order as well as place and size, so moving a part in the card's child
    // list changes the outcome too. The '2' is the piece count given to openKeep().
    const std::vector<std::string> art = {
        "picture images/common/frame/frame_m2.png 503x535 at 49,-3",
        "text 'Keep going?' 320x50 at 46,162",
        "text 'Don't give up now!' 320x40 at 46,112",
        "panel images/popup/puzzle/cbg_current.png 321x166 at 46,-12",
        "text 'If you quit now, the jigsaw pieces you found here are lost.' 320x95 at 46,16",
        "picture images/common/cbg/cbg_panel.png 120x46 at 59,-53",
        "picture images/common/icon/icon_puzzle_big.png 47x50 at -6,-52",
        "text '2' 80x43 at 56,-53",
        "button images/common/btn/red_b.png 225x57 'Keep playing' at 55,-150",
        "picture images/common/avatar/surprise.png 177x372 at -200,-35",
        "button images/common/btn/btn_x.png 60x60 '' at 263,224",
    };
    EXPECT_EQ(overlaytest::describeArt(card), art);
    EXPECT_EQ(card->getContentSize(), loom::Size2(587, 485));
    EXPECT_EQ(card->getWandWidget(), nullptr) << "only the pause and quit cards show the wands";
}

TEST_F(StageKeepTest, CountShowsTheNumberOfPieces) {
    struct CountCase {
        int pieces;
        std::string shown;
    };
    const CountCase cases[] = {{1, "1"}, {2, "2"}, {25, "25"}, {100, "100"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pieces);
        // This card is never put on the scene, so the RefPtr is what holds it while its children
        // are read.
        loom::RefPtr<StageKeep> card = StageKeep::create(c.pieces);
        ASSERT_TRUE(card);
        // Index 7 is the count's place among the content's children, the same place the text '2'
        // has in the art list above, counted from 0. A part added before it shifts the index, and
        // the cast then gives null.
        auto* count = dynamic_cast<TextBox*>(card->getContent()->getChildren().at(7));
        ASSERT_NE(count, nullptr);
        EXPECT_EQ(count->getText(), c.shown);
    }
}

// Keep playing confirms; every other way out hands the cleared Result, once, and raises no event.
TEST_F(StageKeepTest, HandsOneResultWhicheverWayItCloses) {
    struct CloseCase {
        const char* name;
        std::vector<std::string> steps;
        bool confirmed;
    };
    const CloseCase cases[] = {
        {"keep playing", {"keep"}, true},
        {"close button", {"close"}, false},
        {"back key", {"back"}, false},
        {"double tap on keep playing", {"keep", "wait", "keep"}, true},
        {"keep playing then close", {"keep", "close"}, true},
        {"close then keep playing", {"close", "keep"}, false},
        {"close then keep playing while it leaves", {"close", "wait", "keep"}, false},
        {"back key then keep playing", {"back", "keep"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        manager->changeScene(SCENE_STAGE);
        frames(1);
        // Emptied after the scene change, so that events raised by the change do not count towards
        // the single close_popup expected below.
        heard.clear();
        results.clear();
        StageKeep* card = openKeep(2);
        play(card, c.steps);
        EXPECT_TRUE(results.empty()) << "the opener hears only after the card has left";
        frames(kCloseFrames);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].confirmed, c.confirmed);
        EXPECT_EQ(results[0].stage, 0);
        EXPECT_EQ(heardEvents(), std::vector<std::string>{"close_popup"});
        EXPECT_FALSE(onScene(card));
    }
}

TEST_F(StageKeepTest, StillDroppingTheBackKeyWaits) {
    StageKeep* card = StageKeep::create(3);
    card->closeCallback = [this](Result result) { results.push_back(result); };
    manager->showPopup(card, true);
    // Ten frames leave the card still on its way in, where the back key is ignored and not stored
    // up. After kOpenFrames more the same key closes it, and the one Result proves that the early
    // press added nothing.
    frames(10);
    pressBack();
    EXPECT_FALSE(card->isClosing());
    frames(kOpenFrames);
    pressBack();
    frames(kCloseFrames);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].confirmed);
}

}  // namespace
