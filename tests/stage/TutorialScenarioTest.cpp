#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StageSceneTestSupport.h"
#include "app/GameScreens.h"
#include "foundation/ButtonGroup.h"
#include "foundation/JsonUtil.h"
#include "foundation/SelectButton.h"
#include "foundation/SpriteButton.h"
#include "map/EpisodeMainHooks.h"
#include "stage/BoardState.h"
#include "stage/BoardTutorialHooks.h"
#include "stage/GamePanelHooks.h"
#include "stage/IngameItem.h"
#include "stage/IngameItemPanel.h"
#include "stage/ItemKind.h"
#include "stage/ItemTutorial.h"
#include "stage/StageCardHooks.h"
#include "stage/StagePause.h"
#include "stage/StageTutorial.h"
#include "stage/TimePanel.h"
#include "stage/TogglePanel.h"

namespace {

// A new player on the real stage scene with the game's own tutorials and item bar, the stage
// notices and cards answered by probes, played by touches only on a 640 x 1136 portrait screen
// that keeps room for the banner.
class TutorialScenarioTest : public stagescene::StageSceneFixture {
protected:
    void SetUp() override {
        StageSceneFixture::SetUp();
        GameScreens::install();
        registerProbes();
        GamePanelHooks::useItemBar();
        log.watch({"tutorial_close", "game_start", "item_use"});
    }
    void TearDown() override {
        GameManager::getInstance()->removeTutorial();
        EpisodeMainHooks::clear();
        StageCardHooks::m_StageLoader = nullptr;
        StageCardHooks::m_TutorialMaker = nullptr;
        StageSceneFixture::TearDown();
        GameConfig::m_IsTutorial = false;
    }

    // The stage as the pack has it.
    void packStage(int stage, int step = 1) {
        const std::string catalogue = loom::FileUtils::getInstance()->getStringFromFile(
            std::string(GK_ASSETS_DIR) + "/json/stage.json");
        rapidjson::Document document;
        document.Parse(catalogue.c_str());
        const std::string key = std::to_string(stage);
        ASSERT_TRUE(document.IsObject() && document.HasMember(key.c_str()));
        info = StageInfo::create(stage, JsonUtil::getStr(document[key.c_str()], "definition", ""), step, 0);
        GameManager::stageInfo = info;
    }

    static loom::Node* shownTutorial() {
        loom::Scene* scene = loom::Director::getInstance()->getRunningScene();
        return scene ? scene->getChildByTag(GameManager::kTutorialTag) : nullptr;
    }
    static StageTutorial* stageTutorial() { return dynamic_cast<StageTutorial*>(shownTutorial()); }

    bool painted(int column, int row) const { return board()->getCell(column, row)->finished; }
    // Paints the filled cells of the step still open, one tap each.
    void paintTheRest() {
        BoardMain* playing = board();
        for (int row = 0; row < playing->rows; ++row)
            for (int column = 0; column < playing->columns; ++column)
                if (info->getInfo(row * playing->columns + column) == "1" && !playing->isStepCompleted() &&
                    !painted(column, row))
                    tap(column, row);
    }
    // A touch on the sketchbook above the board, where no control lies: the pages that move on at
    // any touch let it through to the game, which must not take it for a move.
    void tapAside() {
        const loom::Vec2 corner = cellPoint(board()->columns - 1, 0);
        const int modeBefore = board()->paintMode;
        input()->tap(loom::Vec2(corner.x + 20, corner.y + 150));
        frames(2);
        EXPECT_EQ(board()->paintMode, modeBefore) << "the tap aside reached a control";
    }
    static bool inside(const loom::Rect& hole, const loom::Vec2& at) {
        return at.x > hole.origin.x && at.x < hole.origin.x + hole.size.width && at.y < hole.origin.y &&
               at.y > hole.origin.y - hole.size.height;
    }
    // The cells of the step whose centres a page's holes leave open, row by row.
    std::string openCells(const BaseTutorial* overlay) const {
        std::string out;
        for (int row = 0; row < board()->rows; ++row) {
            if (row) out += "/";
            for (int column = 0; column < board()->columns; ++column) {
                bool open = false;
                for (const loom::Rect& hole : overlay->holes)
                    open = open || inside(hole, cellPoint(column, row));
                out += open ? "o" : ".";
            }
        }
        return out;
    }
    bool clockRunning() const { return stageMain->getPanel()->getTimePanel()->isRunning(); }
    // The potion's unlock stage for a player who has never used it: its tutorial is due.
    void packPotionStage() {
        UserInfo::getInstance()->items[ITEM_POTION]->unlock = false;
        packStage(GameConfig::getInstance()->getItemUnlockStage(ITEM_POTION));
    }
    // Where an item's button on the bar is on the screen.
    loom::Vec2 itemButtonPoint(int kind) const {
        auto* bar = dynamic_cast<IngameItemPanel*>(stageMain->getPanel()->getItemPanel());
        IngameItem* item = bar ? bar->getItem(kind) : nullptr;
        SpriteButton* button = item ? item->getButton() : nullptr;
        EXPECT_NE(button, nullptr) << "no button for item " << kind;
        return button ? button->getParent()->convertToWorldSpace(button->getPosition()) : loom::Vec2(-1, -1);
    }
    // On to the next step once this one is painted: its notice, closed, builds the next board.
    void nextStep() {
        ASSERT_TRUE(board()->isStepCompleted());
        waitForNotice();
        answer("StepClear");
        finishIntro();
    }
};

TEST_F(TutorialScenarioTest, TheFirstStageTeachesItsFourStepsByTouches) {
    packStage(1);
    ASSERT_NE(openScene(), nullptr);
    ASSERT_EQ(board()->rows, 3) << "the pack's first stage has 3 x 3 steps";

    // Step 1, page 1: the top row, its clue hinted.
    StageTutorial* overlay = stageTutorial();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->page, 1);
    EXPECT_TRUE(GameConfig::m_IsTutorial);
    EXPECT_TRUE(clockRunning()) << "the board's tutorial does not hold the clock";
    tap(0, 1);
    EXPECT_FALSE(painted(0, 1)) << "a cell outside the hole is not reached";
    tap(0, 0);
    tap(1, 0);
    EXPECT_EQ(overlay->page, 1);
    tap(2, 0);
    // Page 2: the right column.
    ASSERT_EQ(stageTutorial(), overlay);
    EXPECT_EQ(overlay->page, 2);
    tap(1, 1);
    EXPECT_FALSE(painted(1, 1));
    tap(2, 1);
    tap(2, 2);
    // Page 3: the whole step, which painting does not end.
    EXPECT_EQ(overlay->page, 3);
    tap(0, 1);
    EXPECT_EQ(shownTutorial(), nullptr) << "a touch ends the last page";
    EXPECT_EQ(log.count("tutorial_close"), 1);
    EXPECT_FALSE(GameConfig::m_IsTutorial);
    EXPECT_EQ(board()->getBoardState(), BOARD_PAINTING);
    paintTheRest();
    nextStep();

    // Step 2: the middle row, then a page closed by a touch.
    overlay = stageTutorial();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->cells, (std::vector<int>{3, 5}));
    tap(0, 0);
    EXPECT_FALSE(painted(0, 0));
    tap(0, 1);
    tap(2, 1);
    EXPECT_EQ(overlay->page, 2);
    tapAside();
    EXPECT_EQ(shownTutorial(), nullptr);
    EXPECT_EQ(log.count("tutorial_close"), 2);
    paintTheRest();
    nextStep();

    // Step 3: the middle row again; painting it ends the tutorial.
    overlay = stageTutorial();
    ASSERT_NE(overlay, nullptr);
    tap(0, 1);
    tap(2, 1);
    EXPECT_EQ(shownTutorial(), nullptr);
    EXPECT_EQ(log.count("tutorial_close"), 3);
    paintTheRest();
    nextStep();

    // Step 4: the marbles, closed by a touch.
    ASSERT_NE(stageTutorial(), nullptr);
    tapAside();
    EXPECT_EQ(shownTutorial(), nullptr);
    EXPECT_EQ(log.count("tutorial_close"), 4);
    EXPECT_FALSE(GameConfig::m_IsTutorial);
    paintTheRest();
    ASSERT_TRUE(board()->isStepCompleted());
    waitForNotice();
    EXPECT_EQ(shown("StageClear").size(), 1u) << "the stage ends as without a tutorial";
    EXPECT_EQ(log.count("tutorial_close"), 4);
}

TEST_F(TutorialScenarioTest, TheBoardPagesLieOverTheirCellsOnEveryScreen) {
    const struct {
        const char* name;
        int width, height;
        bool banner;
    } screens[] = {
        {"portrait with the banner room", 640, 1136, true},
        {"portrait without it", 640, 1136, false},
        {"tall portrait", 720, 1560, true},
        {"landscape", 1100, 640, false},
        {"wide landscape", 1280, 720, false},
    };
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.name);
        GameConfig::getInstance()->setContentSize(screen.width, screen.height);
        GameConfig::m_UseBottomBanner = screen.banner;
        packStage(1);
        ASSERT_NE(openScene(), nullptr);
        StageTutorial* overlay = stageTutorial();
        ASSERT_NE(overlay, nullptr);
        EXPECT_EQ(openCells(overlay), "ooo/.../...");
        tap(0, 0);
        tap(1, 0);
        tap(2, 0);
        ASSERT_EQ(overlay->page, 2);
        EXPECT_EQ(openCells(overlay), "..o/..o/..o");
        tap(2, 1);
        tap(2, 2);
        ASSERT_EQ(overlay->page, 3);
        EXPECT_EQ(openCells(overlay), "ooo/ooo/ooo");
        tapAside();
        EXPECT_EQ(shownTutorial(), nullptr);
        EXPECT_FALSE(GameConfig::m_IsTutorial);
    }
}

TEST_F(TutorialScenarioTest, ThePotionsFirstUseStartsTheClock) {
    packPotionStage();
    ASSERT_NE(openScene(), nullptr);

    auto* overlay = dynamic_cast<ItemTutorial*>(shownTutorial());
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->item, ITEM_POTION);
    EXPECT_FALSE(clockRunning()) << "the clock waits for the item";
    EXPECT_EQ(log.count("game_start"), 0);

    // The board is shaded: a cell does not take the touch.
    BoardMain* playing = board();
    int filledColumn = -1, filledRow = -1;
    for (int index = 0; index < static_cast<int>(playing->getCells().size()) && filledColumn < 0; ++index)
        if (info->getInfo(index) == "1") {
            filledColumn = index % playing->columns;
            filledRow = index / playing->columns;
        }
    ASSERT_GE(filledColumn, 0);
    tap(filledColumn, filledRow);
    EXPECT_FALSE(painted(filledColumn, filledRow));
    EXPECT_EQ(shownTutorial(), overlay);

    // The potion's button, through its hole.
    const loom::Vec2 at = itemButtonPoint(ITEM_POTION);
    ASSERT_EQ(overlay->holes.size(), 1u);
    const loom::Rect& hole = overlay->holes.front();
    EXPECT_TRUE(at.x > hole.origin.x && at.x < hole.origin.x + hole.size.width && at.y < hole.origin.y &&
                at.y > hole.origin.y - hole.size.height)
        << "the hole lies over the potion at " << at.x << "," << at.y;
    input()->tap(at);
    frames(2);
    EXPECT_EQ(shownTutorial(), nullptr);
    EXPECT_EQ(log.count("game_start"), 1);
    EXPECT_TRUE(clockRunning());
    EXPECT_FALSE(GameConfig::m_IsTutorial);
    EXPECT_EQ(log.count("tutorial_close"), 0);

    // The potion goes on the cell, free on its unlock stage.
    ASSERT_EQ(playing->getBoardState(), BOARD_ITEM_AIMING);
    const int heldBefore = UserInfo::getInstance()->items[ITEM_POTION]->count;
    tap(filledColumn, filledRow);
    seconds(3);
    EXPECT_TRUE(painted(filledColumn, filledRow));
    EXPECT_EQ(playing->getBoardState(), BOARD_PAINTING);
    EXPECT_EQ(UserInfo::getInstance()->items[ITEM_POTION]->count, heldBefore);
    EXPECT_EQ(log.count("game_start"), 1);
}

TEST_F(TutorialScenarioTest, APauseDuringTheIntroDoesNotHoldTheItemTutorialForEver) {
    packPotionStage();
    GameManager::getInstance()->changeScene(SCENE_STAGE);
    frames(2);
    loom::Scene* running = loom::Director::getInstance()->getRunningScene();
    stageMain = dynamic_cast<StageMain*>(running->getChildByTag(SceneFactory::kMainLayerTag));
    ASSERT_NE(stageMain, nullptr);
    SpriteButton* pause = stageMain->getPanel()->getTogglePanel()->getPauseButton();
    ASSERT_NE(pause, nullptr);
    seconds(1.1f);
    input()->tap(pause->getParent()->convertToWorldSpace(pause->getPosition()));
    frames(2);
    ASSERT_EQ(GameManager::getInstance()->getPopupTags().size(), 1u) << "the pause card is up";
    finishIntro();

    auto* overlay = dynamic_cast<ItemTutorial*>(shownTutorial());
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(GameManager::getInstance()->getPopupTags().empty()) << "the card under the shade went";
    EXPECT_EQ(board()->getBoardState(), BOARD_PAINTING) << "the board is not left locked";
    EXPECT_TRUE(board()->isVisible());
    EXPECT_FALSE(clockRunning());

    input()->tap(itemButtonPoint(ITEM_POTION));
    frames(2);
    EXPECT_EQ(shownTutorial(), nullptr);
    EXPECT_EQ(log.count("game_start"), 1);
    EXPECT_TRUE(clockRunning());
    EXPECT_EQ(board()->getBoardState(), BOARD_ITEM_AIMING);
}

// The back key over the potion's page: the quit card opens above the shade and holds play. The
// device turning rebuilds the page but leaves the card to be answered; answering it plays on.
TEST_F(TutorialScenarioTest, TheQuitCardOverTheItemPageStaysWhenTheScreenTurns) {
    packPotionStage();
    ASSERT_NE(openScene(), nullptr);
    auto* overlay = dynamic_cast<ItemTutorial*>(shownTutorial());
    ASSERT_NE(overlay, nullptr);
    input()->keyReleased(loom::KeyCode::Back);
    frames(2);
    ASSERT_EQ(GameManager::getInstance()->getPopupTags().size(), 1u) << "the quit card is up";
    EXPECT_EQ(board()->getBoardState(), BOARD_LOCKED);

    GameConfig::getInstance()->setContentSize(1100, 640);
    GameConfig::m_UseBottomBanner = false;
    stageMain->onResize();
    send("update_resize");
    frames(2);
    EXPECT_EQ(shownTutorial(), overlay);
    EXPECT_EQ(overlay->holes.front().origin, loom::Vec2(27, 640 - 339)) << "the page follows the screen";
    ASSERT_EQ(GameManager::getInstance()->getPopupTags().size(), 1u) << "the card stays";
    EXPECT_EQ(board()->getBoardState(), BOARD_LOCKED);

    seconds(0.6f);
    input()->keyReleased(loom::KeyCode::Back);
    seconds(0.3f);
    EXPECT_TRUE(GameManager::getInstance()->getPopupTags().empty());
    EXPECT_EQ(board()->getBoardState(), BOARD_PAINTING);
    input()->tap(itemButtonPoint(ITEM_POTION));
    frames(2);
    EXPECT_EQ(shownTutorial(), nullptr);
    EXPECT_TRUE(clockRunning());
}

TEST_F(TutorialScenarioTest, TheSecondStagesTogglePageLiesOverTheToggleOnEveryScreen) {
    const struct {
        const char* name;
        int width, height;
        bool banner;
    } screens[] = {
        {"portrait with the banner room", 640, 1136, true},
        {"portrait without it", 640, 1136, false},
        {"landscape", 1100, 640, false},
    };
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.name);
        log.clear();
        GameConfig::getInstance()->setContentSize(screen.width, screen.height);
        GameConfig::m_UseBottomBanner = screen.banner;
        packStage(2, 2);
        ASSERT_NE(openScene(), nullptr);
        StageTutorial* overlay = stageTutorial();
        ASSERT_NE(overlay, nullptr);
        ASSERT_EQ(overlay->holes.size(), 1u);
        SelectButton* mark =
            stageMain->getPanel()->getTogglePanel()->getModeGroup()->getButtons().at(1).get();
        const loom::Vec2 at = mark->getParent()->convertToWorldSpace(mark->getPosition());
        EXPECT_TRUE(inside(overlay->holes.front(), at)) << at.x << "," << at.y;

        // The board is shaded, and only the toggle moves this page on.
        input()->tap(cellPoint(0, 0));
        frames(2);
        EXPECT_EQ(shownTutorial(), overlay);
        input()->tap(at);
        frames(2);
        EXPECT_EQ(shownTutorial(), nullptr);
        EXPECT_EQ(log.count("tutorial_close"), 1);
        EXPECT_FALSE(GameConfig::m_IsTutorial);
        EXPECT_EQ(board()->getBoardState(), BOARD_PAINTING);
    }
}

}  // namespace
