/*
 * Drives a scripted tutorial overlay on a running scene and checks what it draws, which touches it
 * keeps, and when the tutorial flag and the overlay come and go. Pages passed to show() become an
 * overlay that the game manager puts on the scene; describePage() then turns its nodes into text
 * lines to compare. Taps go through the director's touch input, and a recorder beneath the overlay
 * tells which of them reached the game. Screen size and flag outlive a single test, so the fixture
 * sets both first and puts them back in order afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "TutorialTestSupport.h"
#include "core/GameConfig.h"
#include "core/GameManager.h"
#include "engine/Engine.h"
#include "engine/EngineServices.h"
#include "foundation/LanguageManager.h"
#include "foundation/TextBox.h"
#include "stage/BaseTutorial.h"
#include "support/PicturePath.h"
#include "support/TestEnvironment.h"

namespace {

using tutorialtest::GameBelow;
using tutorialtest::Page;
using tutorialtest::ScriptedTutorial;

// Whole values go through an integer, so 1100 prints as "1100" and a negative zero as "0", which
// keeps the expected strings simple. Other values use the stream's default six significant digits,
// as in "0.5".
std::string number(float value) {
    std::ostringstream out;
    if (value == std::floor(value))
        out << static_cast<long long>(value);
    else
        out << value;
    return out.str();
}
std::string point(const loom::Vec2& p) {
    return number(p.x) + "," + number(p.y);
}
std::string size(const loom::Size2& s) {
    return number(s.width) + "x" + number(s.height);
}

// An empty path becomes a visible marker, so a node without a picture still shows up in a compared
// line.
std::string picture(const loom::Node* node) {
    const std::string path = picturePath(node);
    return path.empty() ? "<none>" : path;
}

// The page as lines: shade, cut-outs, arrows, message and character.
std::vector<std::string> describePage(const BaseTutorial* tutorial) {
    // The order of the lines is fixed, and tests rely on it: the dark layer comes first and the
    // cut-outs follow, so index 1 is the first hole. A part that is missing from the overlay adds
    // no line instead of failing here.
    std::vector<std::string> lines;
    if (auto* shade = dynamic_cast<loom::ClippingNode*>(tutorial->getChildByTag(BaseTutorial::kShadeTag))) {
        for (const loom::Node* child : shade->getChildren())
            if (auto* dark = dynamic_cast<const loom::ColorLayer*>(child)) {
                const loom::Rgba8 c = dark->getRgba();
                lines.push_back("dark " + std::to_string(c.r) + "," + std::to_string(c.g) + "," +
                                std::to_string(c.b) + "," + std::to_string(c.a) + " " +
                                size(dark->getContentSize()) + " at " + point(dark->getPosition()));
            }
        // The holes are children of the stencil, not of the shade. A clipping node may have no
        // stencil, hence the check before its children are read.
        if (shade->getStencil())
            for (const loom::Node* child : shade->getStencil()->getChildren()) {
                auto* cutOut = dynamic_cast<const loom::NineSliceSprite*>(child);
                if (!cutOut) continue;
                // The cap insets give the middle part that stretches. Starting 10 in from the
                // corner, it leaves the soft border at its own size even when the picture is
                // pulled to 390x80.
                const loom::Rect insets = cutOut->getCapInsets();
                lines.push_back("cut-out " + picture(cutOut) + " " + size(cutOut->getContentSize()) + " at " +
                                point(cutOut->getPosition()) + " anchor " + point(cutOut->getAnchorPoint()) +
                                " z " + std::to_string(cutOut->getLocalZOrder()) + " centre " +
                                point(insets.origin) + " " + size(insets.size));
            }
    }
    if (const loom::Node* arrows = tutorial->getChildByTag(BaseTutorial::kArrowTag))
        for (const loom::Node* arrow : arrows->getChildren())
            lines.push_back("arrow " + picture(arrow) + " at " + point(arrow->getPosition()) + " anchor " +
                            point(arrow->getAnchorPoint()));
    if (const loom::Node* message = tutorial->getChildByTag(BaseTutorial::kMessageTag)) {
        // The message layer can exist without a box, and then no message line is written.
        if (!message->getChildren().empty())
            lines.push_back("message " + size(message->getContentSize()) + " centred at " +
                            point(message->getPosition()));
        for (const loom::Node* child : message->getChildren()) {
            // Child positions count from the layer's lower left corner. Taking off half the
            // layer's size makes them relative to its centre: in a 500x160 box a text at 250,90
            // reads as centre+0,10. "Blinking" below means that at least one action runs on the
            // node, not which one.
            const loom::Vec2 fromCentre =
                child->getPosition() -
                loom::Vec2(message->getContentSize().width / 2, message->getContentSize().height / 2);
            if (auto* text = dynamic_cast<const TextBox*>(child))
                lines.push_back("  text '" + text->getText() + "' " + std::to_string(text->getBoxWidth()) +
                                "x" + std::to_string(text->getBoxHeight()) + " at centre+" +
                                point(fromCentre));
            else
                lines.push_back("  " + picture(child) + " at centre+" + point(fromCentre) +
                                (child->getNumberOfRunningActions() ? " blinking" : ""));
        }
    }
    if (const loom::Node* avatars = tutorial->getChildByTag(BaseTutorial::kAvatarTag))
        for (const loom::Node* avatar : avatars->getChildren())
            lines.push_back("avatar " + picture(avatar) + " at " + point(avatar->getPosition()));
    return lines;
}

// Gives the tags in the order of the child list, so one comparison catches a missing layer, a
// doubled one and a wrong order.
std::vector<int> childTags(const loom::Node* node) {
    std::vector<int> tags;
    for (const loom::Node* child : node->getChildren()) tags.push_back(child->getTag());
    return tags;
}

// A running scene shown through the game manager, the pack's pictures and English texts, a chosen
// screen, and the game's own touch listener under the overlay.
class BaseTutorialTest : public ::testing::Test {
protected:
    void SetUp() override {
        loom::FileUtils::getInstance()->setSearchPaths({GK_ASSETS_DIR});
        LanguageManager::getInstace()->init("en");
        config = GameConfig::getInstance();
        // Read before setScreen() overwrites the values. The list fills SavedScreen by position,
        // so its order must stay that of the struct's fields: width, height, top, bottom, side.
        saved = {config->contentWidth, config->contentHeight, config->topInset, config->bottomInset,
                 config->sideInset};
        setScreen(1100, 640);
        GameConfig::m_IsTutorial = false;
        scene = loom::Scene::create();
        manager = GameManager::getInstance();
        // The scene has to be current before an overlay is shown, as the tests look for the
        // overlay among this scene's children.
        manager->changeScene(scene.get(), SCENE_STAGE);
        below = std::make_unique<GameBelow>(scene.get());
        closeListener =
            dispatcher()->addCustomListener("tutorial_close", [this](loom::CustomEvent*) { ++closes; });
    }
    void TearDown() override {
        // Lets go of the fixture's hold on the overlay first, then of the recorder, and only then
        // puts the shared screen values back.
        tutorial = nullptr;
        below.reset();
        config->setContentSize(saved.width, saved.height);
        config->topInset = saved.top;
        config->bottomInset = saved.bottom;
        config->sideInset = saved.side;
        GameConfig::m_IsTutorial = false;
    }

    // Clears the insets after setting the size, so that expected positions follow from width and
    // height alone. Tests that want a page already on show to adapt also dispatch "update_resize"
    // themselves.
    void setScreen(int width, int height) {
        config->setContentSize(width, height);
        config->topInset = 0;
        config->bottomInset = 0;
        config->sideInset = 0;
    }
    static loom::EventDispatcher* dispatcher() { return loom::Director::getInstance()->getEventDispatcher(); }
    static void tap(const loom::Vec2& at) { loom::Director::getInstance()->getTouchInput()->tap(at); }
    // Steps the main loop by a sixtieth of a second each time, so 60 frames make one second of
    // action time whatever the real clock says.
    static void frames(int count) {
        for (int i = 0; i < count; ++i) loom::Director::getInstance()->mainLoop(1.0 / 60);
    }

    // The fixture keeps a reference beside the scene's own, so an overlay can still be examined
    // after it has left the scene. The returned pointer is borrowed and lasts only as long as one
    // of those references. Tests that show several overlays in a loop call removeTutorial() before
    // the next one.
    ScriptedTutorial* show(const std::vector<Page>& pages) {
        tutorial = ScriptedTutorial::create(pages);
        manager->showTutorial(tutorial.get());
        return tutorial.get();
    }
    bool overlayOnScene() const {
        return tutorial && scene->getChildByTag(GameManager::kTutorialTag) == tutorial.get();
    }

    struct SavedScreen {
        int width, height, top, bottom, side;
    };
    // Declared first, so it is built before the other members and destroyed after them; the scene,
    // the listener and the overlay are released while it still exists.
    TestEnvironment env;
    GameConfig* config = nullptr;
    SavedScreen saved{};
    GameManager* manager = nullptr;
    loom::RefPtr<loom::Scene> scene;
    std::unique_ptr<GameBelow> below;
    loom::RefPtr<loom::CustomListener> closeListener;
    loom::RefPtr<ScriptedTutorial> tutorial;
    int closes = 0;
};

// ----------------------------------------------------------------------------------- the page

TEST_F(BaseTutorialTest, EveryPageIsBuiltAfreshInDrawingOrder) {
    Page first;
    // A hole is given by its upper left corner and reaches downwards: this one spans x 100 to 180
    // and y 440 to 500, with its centre at 140,470. The same hole and centre are used for taps
    // throughout the tests.
    first.holes = {loom::Rect(100, 500, 80, 60)};
    first.arrow = ARROW_DOWN;
    Page second;
    second.holes = {loom::Rect(300, 400, 50, 50)};
    show({first, second});
    EXPECT_EQ(childTags(tutorial.get()), (std::vector<int>{0, 4, 2, 3}));
    auto* shade = dynamic_cast<loom::ClippingNode*>(tutorial->getChildByTag(BaseTutorial::kShadeTag));
    ASSERT_NE(shade, nullptr);
    EXPECT_TRUE(shade->isInverted()) << "the shade shows everywhere but the holes";
    EXPECT_EQ(shade->getStencil(), tutorial->stencil.get());
    EXPECT_EQ(tutorial->getParent(), scene.get());
    EXPECT_EQ(tutorial->getLocalZOrder(), 5000);

    // Moves on without a touch. The same four tags must come back, since layers left from the
    // first page would lengthen the list, and the only cut-out expected first is the second
    // page's.
    tutorial->onCallbackHandler();
    EXPECT_EQ(childTags(tutorial.get()), (std::vector<int>{0, 4, 2, 3})) << "the old page is gone";
    EXPECT_NE(tutorial->getChildByTag(BaseTutorial::kShadeTag), shade);
    EXPECT_EQ(describePage(tutorial.get())[1],
              "cut-out images/common/cbg/cbg_shadow.png 50x50 at 300,400 anchor 0,1 z -1 centre 10,10 30x30");
}

TEST_F(BaseTutorialTest, ShadeIsDarkWithASoftCutOutOverEachHole) {
    Page page;
    page.holes = {loom::Rect(516, 384, 390, 80), loom::Rect(826, 534, 80, 390)};
    show({page});
    const std::vector<std::string> lines = describePage(tutorial.get());
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "dark 0,0,0,125 1100x640 at 0,0");
    EXPECT_EQ(
        lines[1],
        "cut-out images/common/cbg/cbg_shadow.png 390x80 at 516,384 anchor 0,1 z -1 centre 10,10 30x30");
    EXPECT_EQ(
        lines[2],
        "cut-out images/common/cbg/cbg_shadow.png 80x390 at 826,534 anchor 0,1 z -1 centre 10,10 30x30");
    EXPECT_EQ(tutorial->holes, page.holes);
    EXPECT_TRUE(tutorial->active);
}

TEST_F(BaseTutorialTest, ArrowsStandBesideTheFirstHoleOrOnEachPoint) {
    // The second hole is there to show that it is ignored: without points, the arrow stands at the
    // middle of one side of the first hole. Down uses the top edge, 500; up uses the bottom, 500 -
    // 60 = 440; left uses the right edge, 100 + 80 = 180; right uses x 100. The anchor is the
    // arrow's side nearest the hole, so the picture lies outside it.
    const std::vector<loom::Rect> holes = {loom::Rect(100, 500, 80, 60), loom::Rect(600, 300, 100, 100)};
    const struct {
        const char* name;
        ArrowType arrow;
        std::vector<loom::Vec2> points;
        std::vector<std::string> arrows;
    } cases[] = {
        {"down, above the first hole",
         ARROW_DOWN,
         {},
         {"arrow images/tutorial/icon_arrow_down.png at 140,500 anchor 0.5,0"}},
        {"up, under it", ARROW_UP, {}, {"arrow images/tutorial/icon_arrow_up.png at 140,440 anchor 0.5,1"}},
        {"left, right of it",
         ARROW_LEFT,
         {},
         {"arrow images/tutorial/icon_arrow_left.png at 180,470 anchor 0,0.5"}},
        {"right, left of it",
         ARROW_RIGHT,
         {},
         {"arrow images/tutorial/icon_arrow_right.png at 100,470 anchor 1,0.5"}},
        {"none", ARROW_NONE, {}, {}},
        {"none on points", ARROW_NONE, {{10, 10}}, {}},
        {"zero", static_cast<ArrowType>(0), {}, {}},
        {"unknown type: an empty marker in the corner",
         static_cast<ArrowType>(6),
         {},
         {"arrow <none> at 0,0 anchor 0.5,0.5"}},
        {"one on each point, cut to whole points",
         ARROW_DOWN,
         {{375.7f, 240}, {50, 60}},
         {"arrow images/tutorial/icon_arrow_down.png at 375,240 anchor 0.5,0",
          "arrow images/tutorial/icon_arrow_down.png at 50,60 anchor 0.5,0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Page page;
        page.holes = holes;
        page.arrow = c.arrow;
        page.points = c.points;
        show({page});
        std::vector<std::string> arrows;
        // A search from position 0 only works as a "starts with" test. It keeps the arrow lines
        // and drops the shade and message lines, which other tests cover.
        for (const std::string& line : describePage(tutorial.get()))
            if (line.rfind("arrow", 0) == 0) arrows.push_back(line);
        EXPECT_EQ(arrows, c.arrows);
        manager->removeTutorial();
    }
}

TEST_F(BaseTutorialTest, NoArrowWithoutAHoleToStandBeside) {
    Page page;
    page.arrow = ARROW_DOWN;
    show({page});
    // The arrow layer itself is still created; only its contents are empty. Without that layer,
    // the lookup would give null and this line would fail badly instead of reporting.
    EXPECT_TRUE(tutorial->getChildByTag(BaseTutorial::kArrowTag)->getChildren().empty());
}

TEST_F(BaseTutorialTest, DownArrowBobsThirtyPointsUpAndBack) {
    Page page;
    page.holes = {loom::Rect(100, 500, 80, 60)};
    page.arrow = ARROW_DOWN;
    show({page});
    const loom::Node* arrow = tutorial->getChildByTag(BaseTutorial::kArrowTag)->getChildren().at(0);
    // Both extremes start from the resting place and are widened over four seconds of frames. A
    // lowest value of 500 shows that the arrow does not dip into the hole, and 530 is that place
    // plus thirty. The sideways check is exact because x should not change at all.
    float lowest = arrow->getPositionY(), highest = lowest;
    bool xStill = true;
    for (int i = 0; i < 4 * 60; ++i) {
        frames(1);
        lowest = std::min(lowest, arrow->getPositionY());
        highest = std::max(highest, arrow->getPositionY());
        xStill = xStill && arrow->getPositionX() == 140;
    }
    EXPECT_FLOAT_EQ(lowest, 500);
    EXPECT_FLOAT_EQ(highest, 530);
    EXPECT_TRUE(xStill);
}

TEST_F(BaseTutorialTest, MessageBoxByStyle) {
    const std::string text = LanguageManager::getInstace()->getText("tutorial_txt_step0101");
    // If the lookup handed the key itself back, the rows below would compare the key with itself
    // and prove nothing about the English text, so the test stops here.
    ASSERT_NE(text, "tutorial_txt_step0101");
    const struct {
        const char* name;
        int style;
        bool tapIcon;
        std::vector<std::string> lines;
    } cases[] = {
        {"plain box",
         1,
         false,
         {"message 500x160 centred at 550,320", "  images/tutorial/cbg_textbox.png at centre+0,0",
          "  text '" + text + "' 430x120 at centre+0,10"}},
        {"plain box with the tap icon",
         0,
         true,
         {"message 500x160 centred at 550,320", "  images/tutorial/cbg_textbox.png at centre+0,0",
          "  images/tutorial/icon_arrow.png at centre+270,-24 blinking",
          "  text '" + text + "' 430x120 at centre+0,10"}},
        {"style 2 with the tap icon",
         2,
         true,
         {"message 480x200 centred at 550,320", "  images/tutorial/cbg_textbox2.png at centre+0,0",
          "  images/tutorial/icon_arrow.png at centre+229,-98 blinking",
          "  text '" + text + "' 350x120 at centre+0,0"}},
        {"style 3",
         3,
         false,
         {"message 420x180 centred at 550,320", "  images/tutorial/cbg_textbox3.png at centre+0,0",
          "  text '" + text + "' 310x130 at centre+0,5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Page page;
        page.boxStyle = c.style;
        page.tapIcon = c.tapIcon;
        show({page});
        std::vector<std::string> lines;
        // Keeps the message line and the indented lines under it, which together describe the box,
        // its tap icon and its text in the order they were added.
        for (const std::string& line : describePage(tutorial.get()))
            if (line.rfind("message", 0) == 0 || line.rfind("  ", 0) == 0) lines.push_back(line);
        EXPECT_EQ(lines, c.lines);
        ASSERT_NE(tutorial->messageBox, nullptr);
        // Cuts the path out of the box's own line: two leading spaces are skipped and the text
        // ends before " at", so the length is that position less 2. The size check keeps a page
        // without a box from being indexed past its end.
        EXPECT_EQ(picture(tutorial->messageBox.get()),
                  lines.size() > 1 ? lines[1].substr(2, lines[1].find(" at") - 2) : "");
        EXPECT_EQ(tutorial->holesTouchable, !c.tapIcon) << "the tap icon lets any touch move on";
        manager->removeTutorial();
    }
}

TEST_F(BaseTutorialTest, MessageAndCharacterPlaces) {
    const struct {
        const char* name;
        int width, height;
        TutorialType type;
        AlignType align;
        int offsetY;
        bool avatar;
        std::vector<std::string> placed;
    } cases[] = {
        {"board page in landscape keeps left whatever the align",
         1100,
         640,
         TUTORIAL_STAGE,
         ALIGN_BOTTOM_CENTER,
         100,
         false,
         {"message 480x200 centred at 240,180"}},
        {"board page in landscape, top right",
         1100,
         640,
         TUTORIAL_STAGE,
         ALIGN_TOP_RIGHT,
         0,
         false,
         {"message 480x200 centred at 240,180"}},
        {"item page in landscape, right of centre",
         1100,
         640,
         TUTORIAL_ITEM,
         ALIGN_MIDDLE_CENTER,
         0,
         false,
         {"message 480x200 centred at 750,320"}},
        {"bottom right moved up 100 in portrait",
         640,
         1100,
         TUTORIAL_GAME,
         ALIGN_BOTTOM_RIGHT,
         100,
         false,
         {"message 480x200 centred at 380,220"}},
        {"map page with the character",
         1100,
         640,
         TUTORIAL_GAME,
         ALIGN_MIDDLE_CENTER,
         150,
         true,
         {"message 480x200 centred at 550,470", "avatar images/tutorial/avatar.png at 980,170"}},
        {"character in portrait",
         640,
         1100,
         TUTORIAL_GAME,
         ALIGN_TOP_LEFT,
         0,
         true,
         {"message 480x200 centred at 260,980", "avatar images/tutorial/avatar.png at 520,170"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The size is set before the page is built, because the places are worked out from it.
        setScreen(c.width, c.height);
        Page page;
        page.type = c.type;
        page.align = c.align;
        page.offsetY = c.offsetY;
        page.avatar = c.avatar;
        show({page});
        std::vector<std::string> placed;
        for (const std::string& line : describePage(tutorial.get()))
            if (line.rfind("message", 0) == 0 || line.rfind("avatar", 0) == 0) placed.push_back(line);
        // The box is 480x200 and keeps 20 from the edges. In portrait, bottom right with offset
        // 100 gives x 640 - 240 - 20 = 380 and y 100 + 20 + 100 = 220; top left gives 260 and 1100
        // - 100 - 20 = 980. The landscape board rows ignore both align and offset and stay at
        // 240,180. The item row sits 200 right of the centre, 550 + 200 = 750. The character
        // stands 120 from the right edge, so 980 or 520.
        EXPECT_EQ(placed, c.placed);
        EXPECT_EQ(tutorial->pageType, c.type);
        EXPECT_EQ(tutorial->boxOffsetY, c.offsetY);
        manager->removeTutorial();
    }
}

// ------------------------------------------------------------------------------------ touches

TEST_F(BaseTutorialTest, TouchesByPageTypeAndPlace) {
    const loom::Rect hole(100, 500, 80, 60);
    const loom::Vec2 inHole(140, 470), outside(700, 100);
    // Two results are kept apart: whether the page moves on and whether the touch also reaches the
    // game. On a drawn page with touchable holes and no tap icon, a touch outside is swallowed and
    // one inside passes through, moving on only if the page takes touches for that and is not a
    // board page. With the tap icon, untouchable holes or no holes, a touch anywhere does both.
    // Points exactly on a hole's edge or corner count as outside.
    const struct {
        const char* name;
        TutorialType type;
        bool holesTouchable;
        bool tapIcon;
        bool advancesOnTouch;
        bool noHoles;
        bool drawn;
        loom::Vec2 at;
        bool advances;
        bool reachesGame;
    } cases[] = {
        {"game page, in the hole: moves on and reaches the control", TUTORIAL_GAME, true, false, true, false,
         true, inHole, true, true},
        {"game page, outside: swallowed", TUTORIAL_GAME, true, false, true, false, true, outside, false,
         false},
        {"game page, on the left edge: swallowed",
         TUTORIAL_GAME,
         true,
         false,
         true,
         false,
         true,
         {100, 470},
         false,
         false},
        {"game page, on the top edge: swallowed",
         TUTORIAL_GAME,
         true,
         false,
         true,
         false,
         true,
         {140, 500},
         false,
         false},
        {"game page, on the bottom-right corner: swallowed",
         TUTORIAL_GAME,
         true,
         false,
         true,
         false,
         true,
         {180, 440},
         false,
         false},
        {"board page, in the hole: reaches the board only", TUTORIAL_STAGE, true, false, true, false, true,
         inHole, false, true},
        {"board page, outside: swallowed", TUTORIAL_STAGE, true, false, true, false, true, outside, false,
         false},
        {"item page without a callback, in the hole: reaches the button", TUTORIAL_ITEM, true, false, false,
         false, true, inHole, false, true},
        {"item page without a callback, outside: swallowed", TUTORIAL_ITEM, true, false, false, false, true,
         outside, false, false},
        {"tap icon, outside: moves on and reaches the game", TUTORIAL_GAME, true, true, true, false, true,
         outside, true, true},
        {"tap icon on a board page, outside", TUTORIAL_STAGE, true, true, true, false, true, outside, true,
         true},
        {"tap icon on a board page, in the hole", TUTORIAL_STAGE, true, true, true, false, true, inHole, true,
         true},
        {"holes not touchable, outside", TUTORIAL_GAME, false, false, true, false, true, outside, true, true},
        {"no holes, anywhere", TUTORIAL_STAGE, true, false, true, true, true, outside, true, true},
        {"invisible page: every touch passes", TUTORIAL_STAGE, true, false, true, false, false, outside,
         false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Page page;
        if (!c.noHoles) page.holes = {hole};
        page.type = c.type;
        page.holesTouchable = c.holesTouchable;
        page.tapIcon = c.tapIcon;
        page.advancesOnTouch = c.advancesOnTouch;
        page.drawn = c.drawn;
        // A second page, so that moving on keeps the overlay up.
        show({page, page});
        // Drops earlier touches, so the count below is for this tap alone.
        below->began.clear();
        tap(c.at);
        EXPECT_EQ(tutorial->advances, c.advances ? 1 : 0);
        EXPECT_EQ(below->began.size(), c.reachesGame ? 1u : 0u);
        EXPECT_TRUE(overlayOnScene());
        manager->removeTutorial();
    }
}

TEST_F(BaseTutorialTest, TheTapIconMovesOnWhicheverPartThePageBuildsFirst) {
    const loom::Vec2 outside(700, 100);
    const struct {
        const char* name;
        bool messageFirst;
        bool tapIcon;
        bool advances;
    } cases[] = {
        {"holes, then message with the icon", false, true, true},
        {"message with the icon, then holes", true, true, true},
        {"message without the icon, then holes", true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Page page;
        page.holes = {loom::Rect(100, 500, 80, 60)};
        page.messageFirst = c.messageFirst;
        page.tapIcon = c.tapIcon;
        show({page, page});
        // The icon must win over the holes in either order of building: setting up the holes after
        // the message may not switch the page back to sorting by holes. The last row shows that
        // building the message first has no such effect by itself.
        tap(outside);
        EXPECT_EQ(tutorial->advances, c.advances ? 1 : 0);
        manager->removeTutorial();
    }
}

TEST_F(BaseTutorialTest, APageAfterATapPageSortsByItsHolesAgain) {
    Page tapPage;
    tapPage.holes = {loom::Rect(100, 500, 80, 60)};
    tapPage.tapIcon = true;
    // Copied from the tap page, so both have the same hole and differ only in the icon and the
    // building order. With the message built first, a setting left over from the tap page would
    // show up here.
    Page holePage = tapPage;
    holePage.tapIcon = false;
    holePage.messageFirst = true;
    show({tapPage, holePage, tapPage});
    tap({700, 100});
    ASSERT_EQ(tutorial->current, 1u);
    // The same spot that moved the first page on is now swallowed: the page stays at 1 and the
    // recorder still holds only the first tap. The third page is there so that the last tap has
    // somewhere to go without closing the overlay.
    tap({700, 100});
    EXPECT_EQ(tutorial->current, 1u) << "outside the hole of a page without the icon";
    EXPECT_EQ(below->began.size(), 1u);
    tap({140, 470});
    EXPECT_EQ(tutorial->current, 2u);
}

TEST_F(BaseTutorialTest, AStrokeTheOverlaySwallowsNeverReachesTheGame) {
    Page page;
    page.holes = {loom::Rect(100, 500, 80, 60)};
    page.type = TUTORIAL_STAGE;
    show({page});
    std::vector<loom::Vec2> moved;
    below->listener->onTouchMoved = [&moved](loom::Touch* touch, loom::Event*) {
        moved.push_back(touch->getLocation());
    };
    loom::TouchInput* input = loom::Director::getInstance()->getTouchInput();
    // One finger, id 0, starts outside and slides into the hole. Who gets a stroke is settled
    // where it begins, so neither its start nor its later moves may show up in the game's
    // listener.
    input->began(0, {700, 100});
    input->moved(0, {140, 470});
    input->ended(0, {140, 470});
    EXPECT_TRUE(below->began.empty());
    EXPECT_TRUE(moved.empty()) << "a stroke started outside the holes stays with the overlay";
}

TEST_F(BaseTutorialTest, LastPageClosesTheOverlayFromInsideItsOwnTouch) {
    Page first;
    first.holes = {loom::Rect(100, 500, 80, 60)};
    Page last = first;
    last.holes = {loom::Rect(300, 400, 50, 50)};
    show({first, last});
    // Nothing but the scene holds the overlay now: its last touch takes it away for good.
    tutorial = nullptr;
    // Found again through the scene, as a borrowed pointer that keeps nothing alive. It may be
    // read only up to the closing tap; after that the checks go through the scene, the manager and
    // the flag.
    auto* shown = dynamic_cast<ScriptedTutorial*>(scene->getChildByTag(GameManager::kTutorialTag));
    ASSERT_NE(shown, nullptr);

    tap({140, 470});
    EXPECT_EQ(shown->current, 1u);
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(GameConfig::m_IsTutorial);

    // The centre of the last hole, which spans x 300 to 350 and y 350 to 400. The overlay is
    // removed while it is still handling this touch, so the call has to finish without needing the
    // scene's reference.
    tap({325, 375});
    EXPECT_EQ(scene->getChildByTag(GameManager::kTutorialTag), nullptr);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(GameConfig::m_IsTutorial);
    EXPECT_FALSE(manager->tutorialShown);
    EXPECT_EQ(below->began.size(), 2u) << "both touches reached the controls under the holes";

    // Lets the removal settle before tapping again. One tap is on the former hole and one outside
    // it, and both must now count for the game without a second close event.
    frames(2);
    below->began.clear();
    tap({325, 375});
    tap({700, 100});
    EXPECT_EQ(below->began.size(), 2u) << "with the overlay gone every touch is the game's";
    EXPECT_EQ(closes, 1);
}

TEST_F(BaseTutorialTest, AnOverlayPutBackOnTheSceneSortsEachTouchOnce) {
    Page page;
    page.holes = {loom::Rect(100, 500, 80, 60)};
    show({page, page, page});
    // Taken off without cleanup and kept alive by the fixture, then shown again. If entering the
    // scene twice left two touch listeners, one tap would advance two pages; with three pages that
    // reads as 2 rather than closing the overlay.
    scene->removeChild(tutorial.get(), false);
    manager->showTutorial(tutorial.get());
    tap({140, 470});
    EXPECT_EQ(tutorial->advances, 1);
}

TEST_F(BaseTutorialTest, BareOverlayWithoutLayersDrawsNothingButStillSortsTouches) {
    tutorial = nullptr;
    loom::RefPtr<BaseTutorial> bare = BaseTutorial::create(true);
    ASSERT_NE(bare, nullptr);
    int calls = 0;
    bare->callback = [&calls] { ++calls; };
    bare->addArrow(ARROW_DOWN, 10, 10);
    bare->addMessageBox(TUTORIAL_GAME, "tutorial_txt_step0101", 2, ALIGN_MIDDLE_CENTER, true, 0, false);
    bare->alignMessageBox(ALIGN_TOP_LEFT);
    // Arrow and message calls leave the page inactive; it is addBackGround() that turns it active,
    // even when there is no layer to draw the holes on.
    EXPECT_FALSE(bare->active);
    bare->addBackGround({loom::Rect(100, 500, 80, 60)}, ARROW_DOWN, {}, true);
    EXPECT_TRUE(bare->getChildren().empty());
    EXPECT_EQ(bare->messageBox, nullptr);
    EXPECT_TRUE(bare->active);
    manager->showTutorial(bare.get());
    // The hole is still remembered, so this tap outside is swallowed, while the next one inside
    // both runs the callback and reaches the game.
    tap({700, 100});
    EXPECT_TRUE(below->began.empty());
    tap({140, 470});
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(below->began.size(), 1u);
    manager->removeTutorial();
}

// ------------------------------------------------------------------------------------ the flag

TEST_F(BaseTutorialTest, TutorialFlagIsUpFromCreationUntilTheOverlayStartsLeaving) {
    Page page;
    page.holes = {loom::Rect(100, 500, 80, 60)};
    // Each row is a small scenario run as a function, followed by the flag it must leave. The flag
    // has to fall when the overlay leaves the scene, not when it is destroyed, as the "still held"
    // row shows. An overlay that was not shown must lower it too, but not while another one is up,
    // so simply clearing it on destruction would break that row.
    const struct {
        const char* name;
        std::function<void()> run;
        bool flag;
    } cases[] = {
        {"created, not shown yet", [&] { tutorial = ScriptedTutorial::create({page}); }, true},
        {"shown", [&] { show({page}); }, true},
        {"page rebuilt for a new screen",
         [&] {
             show({page});
             dispatcher()->dispatchCustomEvent("update_resize");
         },
         true},
        {"moved to its next page",
         [&] {
             show({page, page});
             tap({140, 470});
         },
         true},
        {"removed by the game manager",
         [&] {
             show({page});
             manager->removeTutorial();
         },
         false},
        {"removed but still held",
         [&] {
             show({page});
             scene->removeChild(tutorial.get(), false);
         },
         false},
        {"last page passed",
         [&] {
             show({page});
             tap({140, 470});
         },
         false},
        {"left with its scene",
         [&] {
             show({page});
             manager->changeScene(loom::Scene::create(), SCENE_EPISODE);
             frames(1);
         },
         false},
        {"dropped without ever being shown",
         [&] {
             ScriptedTutorial::create({page});
             // The frame gives an overlay that nobody holds the chance to go before the flag is
             // read.
             tutorial = nullptr;
             frames(1);
         },
         false},
        {"one dropped unshown after another was shown and removed",
         [&] {
             show({page});
             manager->removeTutorial();
             ScriptedTutorial::create({page});
             frames(1);
         },
         false},
        {"one dropped unshown while another is up",
         [&] {
             show({page});
             ScriptedTutorial::create({page});
             frames(1);
         },
         true},
        {"a bare overlay asked not to raise it",
         [&] {
             tutorial = nullptr;
             BaseTutorial::create(false);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each row, so a true result must come from that row's own steps.
        GameConfig::m_IsTutorial = false;
        c.run();
        EXPECT_EQ(GameConfig::m_IsTutorial, c.flag);
        manager->removeTutorial();
        tutorial = nullptr;
        // The row that changes scenes leaves the fixture's scene stopped. A fresh one is put up,
        // with a recorder of its own, since the old recorder was made for the scene that is gone.
        if (!scene->isRunning()) {
            scene = loom::Scene::create();
            manager->changeScene(scene.get(), SCENE_STAGE);
            frames(1);
            below = std::make_unique<GameBelow>(scene.get());
        }
        frames(1);
    }
}

// ---------------------------------------------------------------------------------- resizing

TEST_F(BaseTutorialTest, ScreenSizeChangeRebuildsTheCurrentPage) {
    Page first;
    Page second;
    second.holes = {loom::Rect(100, 500, 80, 60)};
    second.align = ALIGN_BOTTOM_RIGHT;
    second.offsetY = 100;
    show({first, second});
    tutorial->onCallbackHandler();
    // Taken after moving to the second page, so the resize alone must account for one more build.
    // The page index staying at 1 shows that the rebuild neither restarts the tutorial nor moves
    // it on.
    const int builds = tutorial->builds;
    EXPECT_EQ(describePage(tutorial.get()).front(), "dark 0,0,0,125 1100x640 at 0,0");

    setScreen(640, 1100);
    dispatcher()->dispatchCustomEvent("update_resize");
    EXPECT_EQ(tutorial->builds, builds + 1);
    EXPECT_EQ(tutorial->current, 1u) << "the same page, for the new screen";
    const std::vector<std::string> lines = describePage(tutorial.get());
    EXPECT_EQ(lines.front(), "dark 0,0,0,125 640x1100 at 0,0");
    // Searched for rather than indexed, because the number of lines before it depends on the
    // page's holes and arrows. The place follows from the new width: 640 - 240 - 20 = 380.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "message 480x200 centred at 380,220"), lines.end());
    EXPECT_TRUE(tutorial->active);
}

TEST_F(BaseTutorialTest, OnlyAnOverlayOnTheSceneHearsEvents) {
    Page page;
    show({page});
    EXPECT_EQ(dispatcher()->countCustomListeners("update_resize"), 1u);
    manager->removeTutorial();
    // The fixture still holds the overlay here, so it exists but is off the scene, and the event
    // must not make it rebuild.
    const int builds = tutorial->builds;
    dispatcher()->dispatchCustomEvent("update_resize");
    EXPECT_EQ(tutorial->builds, builds) << "an overlay off the scene keeps still";

    tutorial = nullptr;
    frames(1);
    EXPECT_EQ(dispatcher()->countCustomListeners("update_resize"), 0u) << "its listener went with it";
    // Has no expectation of its own: with the overlay released and its listener gone, the event
    // must simply pass without calling into it.
    dispatcher()->dispatchCustomEvent("update_resize");
}

}  // namespace
