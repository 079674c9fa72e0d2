/*
 * Gives the jigsaw scene tests a fixture that opens the scene directly and works it by touches and
 * events. SetUp resets the shared singletons, answers the completion hook with a probe and pauses
 * the request queue, so what the scene asks for stays there to be read through queued(). A test
 * calls open() first, since the piece and coordinate helpers use the scene it stores. Drags run no
 * frames of their own; time passes only when a test calls frames() or seconds().
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
#include "jigsaw/BoardStateText.h"
#include "jigsaw/JigsawHooks.h"
#include "jigsaw/PuzzleMain.h"
#include "jigsaw/PuzzlePiece.h"
#include "support/TestEnvironment.h"

namespace jigsawtest {

// A stand-in for the completion popup: it remembers what it was made with and closes when told.
class CompletionProbe : public BasePopup {
public:
    // args keeps the hook's arguments in the order stage, step, start time, for comparison with a
    // plain list.
    static CompletionProbe* create(int stage, int step, int startTime) {
        auto* probe = new CompletionProbe();
        probe->args = {stage, step, startTime};
        return loom::finishCreate(probe, probe->init(0, false, TWEEN_NONE, 0.4f, false));
    }
    const char* typeName() const override { return "CompletionProbe"; }
    std::vector<int> args;
};

inline void frames(int count) {
    for (int i = 0; i < count; ++i) loom::Director::getInstance()->mainLoop(1.0 / 60);
}
// Adding a half rounds to the nearest frame, so a product such as 5.9999 gives 6 frames where
// plain truncation would give 5.
inline void seconds(float duration) {
    frames(static_cast<int>(duration * 60 + 0.5f));
}
inline loom::TouchInput* input() {
    return loom::Director::getInstance()->getTouchInput();
}
// The event data points at a local variable and is valid only until the dispatch returns, so a
// listener must not keep it.
inline void send(const std::string& name) {
    int marker = 1;
    loom::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name, &marker);
}

// Drags between two screen points with one finger.
inline void drag(const loom::Vec2& from, const loom::Vec2& to, int finger = 0) {
    // A move to the midpoint comes before the move to the end: from (0, 0) to (100, 50) the finger
    // passes (50, 25). No frame runs here, so a snap started by the drop has not advanced when
    // this returns.
    input()->began(finger, from);
    input()->moved(finger, (from + to) * 0.5f);
    input()->moved(finger, to);
    input()->ended(finger, to);
}

// The jigsaw scene on a screen of its own size, the completion popup answered by a probe, the
// request queue holding what the scene asks the game manager to load.
class JigsawSceneFixture : public ::testing::Test {
protected:
    static constexpr int kStage = 10;
    static constexpr const char* kUser = "u42";

    void SetUp() override {
        loom::FileUtils::getInstance()->setSearchPaths({GK_ASSETS_DIR});
        UserInfo::destroyInstance();
        UserInfo::getInstance()->userIdx = kUser;
        JigsawHooks::clear();
        JigsawHooks::completePuzzle = [this](int stage, int step, int startTime) -> BasePopup* {
            CompletionProbe* probe = CompletionProbe::create(stage, step, startTime);
            // The fixture shares ownership, so a probe can still be examined after it has closed.
            probes.emplace_back(probe);
            return probe;
        };
        TimerUtil::getInstance()->initTimer();
        GameConfig* config = GameConfig::getInstance();
        savedWidth = config->contentWidth;
        savedHeight = config->contentHeight;
        setScreen(640, 1280);
        SoundManager* sound = SoundManager::getInstance();
        // Starting from no music lets a test prove that the scene itself chose its tune.
        sound->bgmType = BGM_NONE;
        sound->bgmPlaying = false;
        sound->bgmEnabled = true;
        sound->soundEnabled = true;
        loom::AudioEngine::getInstance()->reset();
        NetworkHandler* network = NetworkHandler::getInstance();
        network->initNetwork();
        // With its scheduler target paused, the network handler is not updated by the frames a
        // test runs, and queued requests are left waiting.
        loom::Director::getInstance()->getScheduler()->pauseTarget(network);
    }
    void TearDown() override {
        GameManager::getInstance()->removeAllPopup();
        NetworkHandler::getInstance()->initNetwork();
        JigsawHooks::clear();
        GameConfig::getInstance()->setContentSize(savedWidth, savedHeight);
        scene = nullptr;
        probes.clear();
    }

    static void setScreen(int width, int height) { GameConfig::getInstance()->setContentSize(width, height); }

    // The step comes first here, while changeScene takes the stage first. One frame lets the
    // change happen before the running scene is read. The result is null if the main layer is not
    // a jigsaw, so tests assert on it before going on.
    PuzzleMain* open(int step = 1, int stage = kStage) {
        GameManager::getInstance()->changeScene(SCENE_PUZZLE, stage, step);
        frames(1);
        loom::Scene* running = loom::Director::getInstance()->getRunningScene();
        scene = running ? dynamic_cast<PuzzleMain*>(running->getChildByTag(SceneFactory::kMainLayerTag))
                        : nullptr;
        return scene.get();
    }
    std::string key(int step = 1) const { return BoardStateText::key(kUser, kStage, step); }
    static std::string stored(const std::string& settingKey) {
        return loom::Settings::getInstance()->getString(settingKey, "<none>");
    }

    PuzzlePiece* pieceAt(int homeIndex) const {
        for (const auto& piece : scene->getPieces())
            if (piece->homeIndex == homeIndex) return piece.get();
        return nullptr;
    }
    // Returns a snapshot in tray order. Placing a piece shortens the next result, so an index into
    // it does not name the same piece after a drop.
    std::vector<PuzzlePiece*> unplaced() const {
        std::vector<PuzzlePiece*> found;
        for (const auto& piece : scene->getPieces())
            if (!piece->isPlaced) found.push_back(piece.get());
        return found;
    }
    // Screen points of a board point and of a piece.
    loom::Vec2 onScreen(const loom::Vec2& boardPoint) const {
        return scene->getBoardLayer()->convertToWorldSpace(boardPoint);
    }
    loom::Vec2 screenOf(const PuzzlePiece* piece) const { return onScreen(piece->getPosition()); }
    loom::Vec2 homeOf(const PuzzlePiece* piece) const {
        return scene->getGrid().homeOnBoard(piece->homeIndex, scene->boardSize);
    }
    // Drags the piece so that it lands `offset` board points from its home.
    void dragHome(PuzzlePiece* piece, const loom::Vec2& offset = loom::Vec2(), int finger = 0) {
        // The finger takes the piece at its centre, so the offset at the drop is exactly the
        // piece's distance from home. The offset is added in board points before the conversion to
        // the screen.
        drag(screenOf(piece), onScreen(homeOf(piece) + offset), finger);
    }
    void placeAll() {
        for (PuzzlePiece* piece : unplaced()) dragHome(piece);
    }
    // The requests waiting in the queue, by command.
    static std::vector<std::string> queued() {
        std::vector<std::string> commands;
        for (const auto& request : NetworkHandler::getInstance()->queue) commands.push_back(request->cmd);
        return commands;
    }
    static int effectsPlayed(const std::string& path) {
        int count = 0;
        for (const loom::AudioCall& call : loom::AudioEngine::getInstance()->getCalls())
            if (call.op == loom::AudioOp::PlayEffect && call.path == path) ++count;
        return count;
    }

    // Declared first, so it is built before the other members and destroyed after them, references
    // to engine objects included.
    TestEnvironment env;
    loom::RefPtr<PuzzleMain> scene;
    std::vector<loom::RefPtr<CompletionProbe>> probes;
    int savedWidth = 0;
    int savedHeight = 0;
};

}  // namespace jigsawtest
