/*
 * Shows the item tutorial over a scene and checks that it steers the player to one button of the
 * item bar. Touches pass only through the hole, and the overlay stays until an "item_use" event
 * arrives, which closes it and sends "game_start". Further tests match hole and message to each
 * kind and follow the hole when the screen changes. The fixture starts on a portrait screen with
 * banner room, on which most of the expected numbers rest.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TutorialScriptTestSupport.h"
#include "TutorialTestSupport.h"
#include "foundation/LanguageManager.h"
#include "foundation/TextBox.h"
#include "stage/ItemEventPair.h"
#include "stage/ItemTutorial.h"
#include "stage/TutorialType.h"

namespace {

using tutorialtest::GameBelow;

class ItemTutorialTest : public scripttest::ScriptFixture {
protected:
    void SetUp() override {
        ScriptFixture::SetUp();
        setScreen(640, 1100, true);
    }

    ItemTutorial* show(int kind) {
        ItemTutorial* made = ItemTutorial::create(kind);
        // A kind without a page makes no overlay, and then nothing is shown.
        if (made) GameManager::getInstance()->showTutorial(made);
        return made;
    }

    static void useItem(int kind) {
        // The pair lives on the stack, so listeners may use the pointer only during the dispatch.
        ItemEventPair use{std::to_string(kind), "1"};
        loom::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("item_use", &use);
    }

    // The overlay must already have its arrow node, as the lookup is used unchecked. Positions
    // lose their fractions, as the hole strings do.
    static std::vector<std::string> arrows(const BaseTutorial* tutorial) {
        std::vector<std::string> out;
        for (const loom::Node* arrow : tutorial->getChildByTag(BaseTutorial::kArrowTag)->getChildren())
            out.push_back(std::to_string(static_cast<int>(arrow->getPosition().x)) + "," +
                          std::to_string(static_cast<int>(arrow->getPosition().y)));
        return out;
    }
};

// The hole spans x 174 to 266 and y 104 to 196. A touch at (220, 150) is in its middle and reaches
// the game, while x = 312 lies over the next button and x = 174 is exactly on the edge, which
// counts as outside.
TEST_F(ItemTutorialTest, PotionOnAPortraitScreenWithTheBannerRoom) {
    GameBelow below(scene.get());
    ItemTutorial* overlay = show(1);
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->item, 1);
    EXPECT_EQ(holes(overlay), std::vector<std::string>{"174,196,92,92"});
    EXPECT_EQ(arrows(overlay), std::vector<std::string>{"220,196"}) << "the arrow stands on the hole";
    EXPECT_EQ(overlay->pageType, TUTORIAL_ITEM);
    EXPECT_FALSE(overlay->callback);
    EXPECT_TRUE(GameConfig::m_IsTutorial);

    const struct {
        const char* name;
        loom::Vec2 at;
        bool reachesTheGame;
    } touches[] = {
        {"on the potion", {220, 150}, true},
        {"on the row broom beside it", {312, 150}, false},
        {"on the board", {320, 650}, false},
        {"on the hole's edge", {174, 150}, false},
    };
    for (const auto& t : touches) {
        SCOPED_TRACE(t.name);
        // The recorder is shared by the rows of the table, so it has to start empty for each
        // touch.
        below.began.clear();
        input()->tap(t.at);
        EXPECT_EQ(below.began.size(), t.reachesTheGame ? 1u : 0u);
        EXPECT_EQ(shown(), overlay) << "only using the item closes it";
        EXPECT_EQ(log.count("game_start"), 0);
    }

    // Using the item takes the overlay off the scene; this reference keeps it alive for the checks
    // that follow.
    loom::RefPtr<ItemTutorial> kept(overlay);
    useItem(1);
    EXPECT_EQ(log.count("game_start"), 1);
    EXPECT_EQ(shown(), nullptr);
    EXPECT_TRUE(kept->isClosed());
    EXPECT_FALSE(GameConfig::m_IsTutorial);
    EXPECT_EQ(log.count("tutorial_close"), 0) << "the item tutorial does not say so";

    // Neither a second use nor a direct close may start the game again.
    useItem(1);
    kept->onTutorialClose();
    EXPECT_EQ(log.count("game_start"), 1) << "the game starts once";
}

TEST_F(ItemTutorialTest, EachKindPointsAtItsButton) {
    const struct {
        int kind;
        const char* hole;
        const char* key;
    } cases[] = {
        {1, "174,196,92,92", "tutorial_txt_step0701"}, {2, "266,196,92,92", "tutorial_txt_step0801"},
        {3, "358,196,92,92", "tutorial_txt_step0901"}, {4, "450,196,92,92", "tutorial_txt_step1001"},
        {5, "538,196,92,92", "tutorial_txt_step1101"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        ItemTutorial* overlay = show(c.kind);
        ASSERT_NE(overlay, nullptr);
        EXPECT_EQ(holes(overlay), std::vector<std::string>{c.hole});
        const loom::Node* message = overlay->getChildByTag(BaseTutorial::kMessageTag);
        ASSERT_NE(message, nullptr);
        std::string code;
        // The message holds other children too, so its text is found by type.
        for (const loom::Node* child : message->getChildren())
            if (auto* text = dynamic_cast<const TextBox*>(child)) code = text->getText();
        EXPECT_EQ(code, LanguageManager::getInstace()->getText(c.key));
        // Takes the overlay away without using the item, so that the next kind can be shown.
        GameManager::getInstance()->removeTutorial();
    }
}

// Creating must fail without side effects: the tutorial flag stays down, or the game would believe
// a tutorial is on.
TEST_F(ItemTutorialTest, KindsOutsideTheBarMakeNoOverlay) {
    for (int kind : {0, 6, 10, -3}) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(ItemTutorial::create(kind), nullptr);
        EXPECT_FALSE(GameConfig::m_IsTutorial);
    }
}

// One overlay lives through all the changes in order and has to move its hole rather than be
// replaced. In landscape the message stands at x = 750, right of the centre at 1100 / 2 = 550. An
// empty message position in the table means it is not checked.
TEST_F(ItemTutorialTest, AScreenChangeMovesTheHole) {
    ItemTutorial* overlay = show(4);
    ASSERT_NE(overlay, nullptr);
    const struct {
        const char* name;
        int width, height;
        bool banner;
        const char* hole;
        const char* message;
    } cases[] = {
        {"landscape", 1100, 640, false, "81,204,92,92", "750,320"},
        {"portrait without the banner", 640, 1100, false, "450,96,92,92", ""},
        {"portrait with it", 640, 1100, true, "450,196,92,92", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resize(c.width, c.height, c.banner);
        EXPECT_EQ(shown(), overlay);
        EXPECT_EQ(holes(overlay), std::vector<std::string>{c.hole});
        if (*c.message) {
            const loom::Vec2 at = overlay->getChildByTag(BaseTutorial::kMessageTag)->getPosition();
            EXPECT_EQ(std::to_string(static_cast<int>(at.x)) + "," + std::to_string(static_cast<int>(at.y)),
                      c.message)
                << "right of the centre in landscape";
        }
    }
}

}  // namespace
