#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardTestSupport.h"
#include "core/BasePopup.h"
#include "core/GameConfig.h"
#include "core/GameManager.h"
#include "core/NetworkHandler.h"
#include "core/SceneFactory.h"
#include "core/TimerUtil.h"
#include "core/UserInfo.h"
#include "engine/Engine.h"
#include "engine/EngineServices.h"
#include "foundation/SoundManager.h"
#include "map/EpisodeMain.h"
#include "stage/BoardItem.h"
#include "stage/BoardMain.h"
#include "stage/GamePanel.h"
#include "stage/GamePanelHooks.h"
#include "stage/StageInfo.h"
#include "stage/StageMain.h"
#include "stage/StageMainHooks.h"
#include "support/TestEnvironment.h"

namespace stagescene {

// A stand-in for the notices, cards and offer the scene opens: it remembers what it was made
// with, and the test answers it with the Result it wants.
class CardProbe : public BasePopup {
public:
    static CardProbe* create(const std::string& kind, int a = 0, int b = 0, int c = 0) {
        auto* card = new CardProbe();
        card->kind = kind;
        card->args = {a, b, c};
        return loom::finishCreate(card, card->init(0, false, TWEEN_NONE, 0.4f, false));
    }
    const char* typeName() const override { return "CardProbe"; }

    void answer(const Result& answerResult) {
        result = answerResult;
        onClose();
    }

    std::string kind;
    std::vector<int> args;
};

// A load the scene asked the game manager for, as it waits in the request queue.
struct Load {
    std::string what;  // "stage" or "map"
    int a = 0;         // stage or episode
    int b = 0;         // step
    bool fresh = false;
};

// The logic-stage scene on screen with the stage data of the game manager, its notices, cards,
// offer and loads answered by probes, its notes for the map in the map's mailbox, and helpers to
// play the board by touches.
class StageSceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        loom::FileUtils::getInstance()->setSearchPaths({GK_FIXTURES_DIR, GK_ASSETS_DIR});
        UserInfo::destroyInstance();
        BoardTutorialHooks::clear();
        GamePanelHooks::clear();
        StageMainHooks::clear();
        GameConfig::m_IsTutorial = false;
        CommonUtil::seedRandom(7);
        TimerUtil::getInstance()->initTimer();
        GameConfig* config = GameConfig::getInstance();
        savedWidth = config->contentWidth;
        savedHeight = config->contentHeight;
        savedBanner = GameConfig::m_UseBottomBanner;
        config->setContentSize(640, 1136);
        GameConfig::m_UseBottomBanner = true;
        SoundManager* sound = SoundManager::getInstance();
        sound->bgmType = BGM_NONE;
        sound->bgmPlaying = false;
        sound->bgmEnabled = true;
        sound->soundEnabled = true;
        registerProbes();
        emptyMapNotes();
        // The queue holds what is sent, so a test reads the loads the scene asked for.
        NetworkHandler* network = NetworkHandler::getInstance();
        network->initNetwork();
        loom::Director::getInstance()->getScheduler()->pauseTarget(network);
        log.watch({"pause", "resume", "item_unused", "update_paint", "stage_completed", "out_of_paint"});
    }
    void TearDown() override {
        GameManager::getInstance()->removeAllPopup();
        NetworkHandler::getInstance()->initNetwork();
        StageMainHooks::clear();
        GamePanelHooks::clear();
        BoardTutorialHooks::clear();
        NetworkHandler::getInstance()->initNetwork();
        GameConfig* config = GameConfig::getInstance();
        config->setContentSize(savedWidth, savedHeight);
        GameConfig::m_UseBottomBanner = savedBanner;
        GameManager::stageInfo = nullptr;
        emptyMapNotes();
        cards.clear();
    }

    void registerProbes() {
        StageMainHooks::stepClear = [this](int step) { return keep(CardProbe::create("StepClear", step)); };
        StageMainHooks::stageClear = [this] { return keep(CardProbe::create("StageClear")); };
        StageMainHooks::stageComplete = [this](int stage) {
            return keep(CardProbe::create("StageComplete", stage));
        };
        StageMainHooks::stageFailed = [this](int stage, int reason) {
            return keep(CardProbe::create("StageFailed", stage, reason));
        };
        StageMainHooks::outOfPopup = [this](int type, int stage, int step) {
            return keep(CardProbe::create("OutOfPopup", type, stage, step));
        };
        // The map's mailbox takes the scene's notes, as in the game.
        StageMainHooks::notePlayedStage = [](int stage) { EpisodeMain::m_PlayedStage = stage; };
        StageMainHooks::noteNextStage = [](int stage) { EpisodeMain::m_NextStage = stage; };
    }
    static void emptyMapNotes() {
        EpisodeMain::m_PlayedStage = 0;
        EpisodeMain::m_NextStage = 0;
    }
    // The stage and map loads waiting in the queue, oldest first.
    std::vector<Load> loads() const {
        std::vector<Load> found;
        GameManager* manager = GameManager::getInstance();
        for (const auto& request : NetworkHandler::getInstance()->queue) {
            if (request->cmd == "stage/postStageStart")
                found.push_back({"stage", std::stoi(request->getParam("stage")),
                                 std::stoi(request->getParam("step")), manager->freshLoad});
            else if (request->cmd == "getUserEpisode")
                found.push_back({"map", std::stoi(request->getParam("episode")), 0, false});
        }
        return found;
    }
    CardProbe* keep(CardProbe* card) {
        if (card) cards.emplace_back(card);
        return card;
    }

    // A 2n x 2n stage whose four steps are all the given rows.
    void makeStage(int stage, const std::vector<std::string>& rows, int step = 1) {
        info = StageInfo::create(stage, boardtest::quadrantDefinition(rows), step, 0);
        GameManager::stageInfo = info;
    }
    // The scene as the game manager switches to it, through the intro of the first board.
    StageMain* openScene() {
        GameManager::getInstance()->changeScene(SCENE_STAGE);
        frames(1);
        loom::Scene* scene = loom::Director::getInstance()->getRunningScene();
        stageMain = scene ? dynamic_cast<StageMain*>(scene->getChildByTag(SceneFactory::kMainLayerTag)) : nullptr;
        finishIntro();
        return stageMain.get();
    }

    static void frames(int count) {
        for (int i = 0; i < count; ++i) loom::Director::getInstance()->mainLoop(1.0 / 60);
    }
    static void seconds(float duration) { frames(static_cast<int>(duration * 60 + 0.5f)); }
    static void finishIntro() {
        seconds(BoardMain::kIntroMoveTime + BoardMain::kIntroPauseTime + BoardMain::kIntroFadeTime + 0.1f);
    }
    // Past the 2 s notice delay.
    static void waitForNotice() { seconds(StageMain::kNoticeDelay + 0.1f); }
    // Past a popup's closing slide.
    static void waitForClosing() { seconds(BasePopup::kCloseTime + 0.1f); }

    BoardMain* board() const { return stageMain ? stageMain->getBoard() : nullptr; }
    loom::Vec2 cellPoint(int column, int row) const {
        const loom::Vec2 local = BoardMetrics::cellCentre(column, row, GameConfig::m_CellSize);
        return board()->getRoot()->convertToWorldSpace(local);
    }
    static loom::TouchInput* input() { return loom::Director::getInstance()->getTouchInput(); }
    void tap(int column, int row) {
        const loom::Vec2 at = cellPoint(column, row);
        input()->began(0, at);
        input()->moved(0, at);
        input()->ended(0, at);
        frames(1);
    }
    // Paints every filled cell of the current step, one tap each.
    void solveStep() {
        BoardMain* playing = board();
        ASSERT_NE(playing, nullptr);
        for (int row = 0; row < playing->rows; ++row)
            for (int column = 0; column < playing->columns; ++column)
                if (info->getInfo(row * playing->columns + column) == "1" && !playing->isStepCompleted())
                    tap(column, row);
    }
    // Taps `count` empty cells of the current step: each costs a marble from stage 2 on.
    void paintWrong(int count) {
        BoardMain* playing = board();
        for (int row = 0; row < playing->rows && count > 0; ++row)
            for (int column = 0; column < playing->columns && count > 0; ++column) {
                BoardItem* cell = playing->getCell(column, row);
                if (info->getInfo(row * playing->columns + column) == "0" && !cell->finished) {
                    tap(column, row);
                    --count;
                }
            }
    }

    static void send(const std::string& name) {
        loom::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name, nullptr);
    }
    static void send(const std::string& name, int value) {
        loom::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name, &value);
    }

    // The probes of a kind still on the scene, oldest first.
    std::vector<CardProbe*> shown(const std::string& kind) const {
        std::vector<CardProbe*> found;
        for (const auto& card : cards)
            if (card->kind == kind && card->getParent() && !card->isClosing()) found.push_back(card.get());
        return found;
    }
    int made(const std::string& kind) const {
        int count = 0;
        for (const auto& card : cards)
            if (card->kind == kind) ++count;
        return count;
    }
    // Answers the only open probe of the kind and lets it close.
    void answer(const std::string& kind, const Result& result = Result()) {
        const std::vector<CardProbe*> open = shown(kind);
        ASSERT_EQ(open.size(), 1u) << kind;
        open.front()->answer(result);
        waitForClosing();
    }
    static Result confirmed(int stage = 0) {
        Result r;
        r.stage = stage;
        r.confirmed = true;
        return r;
    }

    TestEnvironment env;
    boardtest::EventLog log;
    loom::RefPtr<StageInfo> info;
    loom::RefPtr<StageMain> stageMain;
    std::vector<loom::RefPtr<CardProbe>> cards;
    int savedWidth = 0;
    int savedHeight = 0;
    bool savedBanner = false;
};

}  // namespace stagescene
