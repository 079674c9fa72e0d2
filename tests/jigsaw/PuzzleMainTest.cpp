/*
 * Tests the jigsaw scene on its own: how it builds the board and tray, follows a drag, saves the
 * arrangement, completes, leaves and adapts to another screen size. Each test opens the scene
 * through the fixture, often after storing a board text for it to restore, and works it with
 * touches or the option bar's events. Results are read from the scene's nodes, the stored text,
 * the recorded sounds, the completion probes and the paused request queue. Checks of anything
 * animated first run enough frames for it to end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JigsawSceneTestSupport.h"
#include "core/NoticePopup.h"
#include "core/PopupType.h"
#include "engine/nodes/NineSliceSprite.h"
#include "engine/nodes/ParticleSystem.h"
#include "jigsaw/TrayLayout.h"
#include "map/EpisodeMain.h"

namespace {

using jigsawtest::CompletionProbe;
using jigsawtest::drag;
using jigsawtest::frames;
using jigsawtest::input;
using jigsawtest::JigsawSceneFixture;
using jigsawtest::seconds;
using jigsawtest::send;

// The whole finishing show from the last drop to the popup: the wait, the fade into the picture
// and the particles.
constexpr float kCompletionTime =
    PuzzleMain::kCompleteDelay + PuzzleMain::kCompleteFade + PuzzleMain::kParticleTime;

class PuzzleMainTest : public JigsawSceneFixture {
protected:
    // Works out the expected slots with the same TrayLayout the game has, from the current screen
    // and the number of pieces still waiting. The tests therefore check that the scene applies the
    // layout to the right pieces, not the layout's own figures.
    std::vector<loom::Vec2> traySlots() const {
        GameConfig* config = GameConfig::getInstance();
        TrayLayout::Screen screen{config->contentWidth, config->contentHeight, config->topInset,
                                  config->bottomInset,  scene->boardSize,      config->isLandscape()};
        return TrayLayout::slots(screen, scene->gridSize, static_cast<int>(unplaced().size()));
    }
    // The j-th waiting piece belongs in the j-th slot, so placed pieces leave no gap in the tray.
    // A failed ASSERT ends only this helper and the calling test goes on.
    void expectPiecesInTheTray() const {
        const std::vector<loom::Vec2> slots = traySlots();
        const std::vector<PuzzlePiece*> waiting = unplaced();
        ASSERT_EQ(slots.size(), waiting.size());
        for (std::size_t j = 0; j < slots.size(); ++j) {
            EXPECT_FLOAT_EQ(waiting[j]->getPositionX(), slots[j].x) << j;
            EXPECT_FLOAT_EQ(waiting[j]->getPositionY(), slots[j].y) << j;
        }
    }
    // Looks at direct children only; a node deeper in the tree is not found.
    template <typename T>
    static std::vector<T*> childrenOf(loom::Node* parent) {
        std::vector<T*> found;
        for (loom::Node* child : parent->getChildren())
            if (auto* typed = dynamic_cast<T*>(child)) found.push_back(typed);
        return found;
    }
};

// ------------------------------------------------------------------------------------- building

TEST_F(PuzzleMainTest, EnteringLaysOutTheBoardForEachSizeAndScreen) {
    struct Case {
        int width, height, step;
        int pieces, gridSize, cellSize, board;
        float boardX, boardY;
    };
    // In these rows the board is half the longer side, at most 640, and its position is its top
    // left corner on a centred board. For 1136x640 the size is 568, x is (1136 - 568) / 2 = 284
    // and y is (640 + 568) / 2 = 604. The cell size stays in the unscaled 640 picture, so 10 cells
    // a side give 64 there too.
    const Case cases[] = {
        {640, 1280, 1, 25, 5, 128, 640, 0, 960},   {640, 1280, 2, 64, 8, 80, 640, 0, 960},
        {640, 1280, 3, 100, 10, 64, 640, 0, 960},  {720, 1200, 1, 25, 5, 128, 600, 60, 900},
        {1920, 1080, 2, 64, 8, 80, 640, 640, 860}, {1136, 640, 3, 100, 10, 64, 568, 284, 604},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " step " +
                     std::to_string(c.step));
        setScreen(c.width, c.height);
        ASSERT_NE(open(c.step), nullptr);
        EXPECT_EQ(scene->stage, kStage);
        EXPECT_EQ(scene->step, c.step);
        EXPECT_EQ(EpisodeMain::m_PuzzleStage, kStage);
        ASSERT_EQ(static_cast<int>(scene->getPieces().size()), c.pieces);
        EXPECT_EQ(scene->gridSize, c.gridSize);
        EXPECT_EQ(scene->cellSize, c.cellSize);
        EXPECT_EQ(scene->boardSize, c.board);
        EXPECT_FLOAT_EQ(scene->getBoardLayer()->getPositionX(), c.boardX);
        EXPECT_FLOAT_EQ(scene->getBoardLayer()->getPositionY(), c.boardY);
        EXPECT_TRUE(scene->getBoardLayer()->isCascadeOpacityEnabled());
        // The pieces shrink with the board while cellSize does not: a 600-point board gives a
        // scale of 0.9375.
        const float boardScale = static_cast<float>(c.board) / 640.0f;
        for (const auto& piece : scene->getPieces()) {
            EXPECT_FLOAT_EQ(piece->getScale(), boardScale);
            EXPECT_FALSE(piece->isPlaced);
            EXPECT_EQ(piece->getParent(), scene->getBoardLayer());
        }
        auto* frame = dynamic_cast<loom::NineSliceSprite*>(scene->getChildByTag(PuzzleMain::kFrameTag));
        ASSERT_NE(frame, nullptr);
        EXPECT_FLOAT_EQ(frame->getContentSize().width, static_cast<float>(c.board));
        EXPECT_FLOAT_EQ(frame->getPositionX(), static_cast<float>(c.width / 2));
        ASSERT_NE(scene->getGuideImage(), nullptr);
        EXPECT_EQ(scene->getGuideImage()->getOpacity(), PuzzleMain::kGuideOpacity);
        EXPECT_FLOAT_EQ(scene->getGuideImage()->getBoundingBox().size.width, static_cast<float>(c.board));
        EXPECT_EQ(scene->getGuideImage()->getTexturePath(), "images/puzzle/bg/10.jpg");
        EXPECT_NE(scene->getChildByTag(PuzzleMain::kBackgroundTag), nullptr);
        EXPECT_EQ(SoundManager::getInstance()->bgmType, BGM_PUZZLE);
        expectPiecesInTheTray();
    }
}

TEST_F(PuzzleMainTest, TheTrayOrderIsShuffledButHoldsEveryPiece) {
    ASSERT_NE(open(3), nullptr);
    std::vector<int> homes;
    bool inOrder = true;
    for (std::size_t i = 0; i < scene->getPieces().size(); ++i) {
        homes.push_back(scene->getPieces()[i]->homeIndex);
        if (homes.back() != static_cast<int>(i)) inOrder = false;
    }
    std::sort(homes.begin(), homes.end());
    // After sorting, each index from 0 to 99 must stand at its own place, which rules out both a
    // missing and a doubled piece.
    for (int i = 0; i < 100; ++i) EXPECT_EQ(homes[static_cast<std::size_t>(i)], i);
    EXPECT_FALSE(inOrder) << "a hundred pieces in creation order";
}

TEST_F(PuzzleMainTest, TheSavedArrangementIsRestoredWhenItFits) {
    std::vector<int> everyHome;
    for (int home = 0; home < 25; ++home) everyHome.push_back(home);
    struct Case {
        const char* name;
        int step;
        std::string stored;
        std::vector<int> placed;
    };
    // Character i of the text belongs to home cell i: 1 + 61 + 2 characters make the 64 of the 8x8
    // board and place homes 0, 62 and 63. A text counts only if its length equals the piece count,
    // so 24 characters, or 25 under the 8x8 key, leave the tray full.
    const Case cases[] = {
        {"first piece placed", 1, "1" + std::string(24, '0'), {0}},
        {"three placed on 8x8", 2, "1" + std::string(61, '0') + "11", {0, 62, 63}},
        {"a full board comes back finished", 1, std::string(25, '1'), everyHome},
        {"a text of the wrong length is ignored", 1, "1" + std::string(23, '0'), {}},
        {"a 5x5 text under the 8x8 key is ignored", 2, "1" + std::string(24, '0'), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loom::Settings::getInstance()->setString(key(c.step), c.stored);
        ASSERT_NE(open(c.step), nullptr);
        std::vector<int> placed;
        for (const auto& piece : scene->getPieces())
            if (piece->isPlaced) placed.push_back(piece->homeIndex);
        std::sort(placed.begin(), placed.end());
        EXPECT_EQ(placed, c.placed);
        for (int home : c.placed) {
            PuzzlePiece* piece = pieceAt(home);
            EXPECT_FLOAT_EQ(piece->getPositionX(), homeOf(piece).x);
            EXPECT_FLOAT_EQ(piece->getPositionY(), homeOf(piece).y);
        }
        // The tray is laid out for the pieces that are left, so restored ones take no slot; a full
        // board expects no slots at all.
        expectPiecesInTheTray();
        loom::Settings::getInstance()->deleteKey(key(c.step));
    }
}

// ------------------------------------------------------------------------------------- dragging

TEST_F(PuzzleMainTest, ADropNearHomeSnapsAndIsSaved) {
    struct Case {
        int step;
        loom::Vec2 offset;
        bool snaps;
    };
    // The limit applies to each axis by itself: (24, 24) snaps on 128-unit cells although it is
    // about 34 points from home, while (0, -25) does not. Smaller cells are stricter, with 15
    // still snapping at 80 units and 11 at 64.
    const Case cases[] = {
        {1, {24, 24}, true}, {1, {25, 25}, false}, {1, {-24, 0}, true},  {1, {0, -25}, false},
        {2, {15, 15}, true}, {2, {16, 16}, false}, {3, {11, -11}, true}, {3, {12, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("step " + std::to_string(c.step) + " off " + std::to_string(c.offset.x) + "," +
                     std::to_string(c.offset.y));
        loom::Settings::getInstance()->deleteKey(key(c.step));
        ASSERT_NE(open(c.step), nullptr);
        // Sounds recorded for the previous row are dropped, so the count below belongs to this
        // drop alone.
        loom::AudioEngine::getInstance()->clearCalls();
        PuzzlePiece* piece = unplaced()[3];
        dragHome(piece, c.offset);
        // Twenty frames, a third of a second, let the snap and its change of scale run out before
        // position and scale are read.
        frames(20);
        EXPECT_EQ(piece->isPlaced, c.snaps);
        EXPECT_EQ(effectsPlayed("sound/puzzle/put_piece.mp3"), c.snaps ? 1 : 0);
        const loom::Vec2 expected = c.snaps ? homeOf(piece) : homeOf(piece) + c.offset;
        EXPECT_NEAR(piece->getPositionX(), expected.x, 0.01f);
        EXPECT_NEAR(piece->getPositionY(), expected.y, 0.01f);
        EXPECT_FLOAT_EQ(piece->getScale(), 1.0f) << "back to its size after the snap";
        const int count = JigsawGrid::pieceCountForStep(c.step);
        if (c.snaps) {
            // Exactly one character changes: with home 7 on the 25-piece board the text is seven
            // zeros, a one and seventeen zeros. A drop that does not snap writes no text at all,
            // so the key stays missing.
            std::string text(static_cast<std::size_t>(count), '0');
            text[static_cast<std::size_t>(piece->homeIndex)] = '1';
            EXPECT_EQ(stored(key(c.step)), text);
        } else {
            EXPECT_EQ(stored(key(c.step)), "<none>");
        }
    }
}

TEST_F(PuzzleMainTest, ADraggedPieceFollowsTheFingerAndIsDrawnOnTop) {
    ASSERT_NE(open(), nullptr);
    PuzzlePiece* piece = unplaced()[0];
    const loom::Vec2 start = piece->getPosition();
    const loom::Vec2 from = screenOf(piece);
    // The finger starts 10 points off the centre on purpose. The piece must move by the finger's
    // travel, (40, -110) less (10, -10) or (30, -100), and not jump so that its centre lies under
    // the finger.
    input()->began(0, from + loom::Vec2(10, -10));
    EXPECT_EQ(scene->getPieces()[static_cast<std::size_t>(scene->selectedIndex)].get(), piece);
    // A lifted piece gets one more than the greatest drawing order so far, hence 1 here and 2 for
    // the next lift.
    EXPECT_EQ(piece->getLocalZOrder(), 1);
    input()->moved(0, from + loom::Vec2(40, -110));
    EXPECT_FLOAT_EQ(piece->getPositionX(), start.x + 30);
    EXPECT_FLOAT_EQ(piece->getPositionY(), start.y - 100);
    input()->ended(0, from + loom::Vec2(40, -110));
    EXPECT_EQ(scene->selectedIndex, -1);
    // The next lift goes above it.
    PuzzlePiece* other = unplaced()[5];
    input()->tap(screenOf(other));
    EXPECT_EQ(other->getLocalZOrder(), 2);
}

TEST_F(PuzzleMainTest, OfOverlappingPiecesTheOneInFrontIsLifted) {
    ASSERT_NE(open(), nullptr);
    PuzzlePiece* first = unplaced()[2];
    PuzzlePiece* later = unplaced()[7];
    // The two centres are 20 points apart, so a touch halfway between them lies inside both boxes.
    later->setPosition(first->getPosition() + loom::Vec2(20, 0));
    input()->began(0, screenOf(first) + loom::Vec2(10, 0));
    EXPECT_EQ(scene->getPieces()[static_cast<std::size_t>(scene->selectedIndex)].get(), later)
        << "equal drawing orders: the later one in the tray";
    input()->ended(0, screenOf(later));
    // The first lift raised the later piece, so the earlier one needs an order above that to win
    // the same touch.
    first->setLocalZOrder(5);
    input()->began(0, screenOf(first) + loom::Vec2(10, 0));
    EXPECT_EQ(scene->getPieces()[static_cast<std::size_t>(scene->selectedIndex)].get(), first);
    input()->ended(0, screenOf(first));
}

TEST_F(PuzzleMainTest, APieceLetGoOffTheScreenGoesBackToTheTray) {
    struct Case {
        const char* name;
        loom::Vec2 screenPoint;
        bool backToTray;
    };
    // The screen is 640 by 1280 here. The last point is on the screen but 290 points above the
    // board's top edge at 960, so the piece stays where it was let go.
    const Case cases[] = {
        {"past the right edge", {700, 600}, true},
        {"below the screen", {300, -40}, true},
        {"above the screen", {300, 1320}, true},
        {"left of the screen", {-5, 600}, true},
        {"on the screen but away from home", {320, 1250}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(open(), nullptr);
        PuzzlePiece* piece = unplaced()[4];
        const loom::Vec2 slot = piece->getPosition();
        drag(screenOf(piece), c.screenPoint);
        EXPECT_FALSE(piece->isPlaced);
        const loom::Vec2 expected =
            c.backToTray ? slot : scene->getBoardLayer()->convertToNodeSpace(c.screenPoint);
        EXPECT_FLOAT_EQ(piece->getPositionX(), expected.x);
        EXPECT_FLOAT_EQ(piece->getPositionY(), expected.y);
        // Still there to be picked up again.
        input()->began(0, screenOf(piece));
        // Any piece under the finger satisfies this, since the point is a tray slot in some rows
        // and the check does not ask which index was taken.
        EXPECT_GE(scene->selectedIndex, 0);
        input()->ended(0, screenOf(piece));
    }
}

TEST_F(PuzzleMainTest, ASecondFingerMovesNothing) {
    ASSERT_NE(open(), nullptr);
    PuzzlePiece* held = unplaced()[0];
    PuzzlePiece* other = unplaced()[10];
    const loom::Vec2 heldStart = held->getPosition();
    const loom::Vec2 otherStart = other->getPosition();
    // The scene keeps a single selected index, so the finger that lifted the piece must stay its
    // owner until it goes up; moves and lifts of another finger are ignored.
    input()->began(0, screenOf(held));
    input()->began(1, screenOf(other));
    input()->moved(1, screenOf(other) + loom::Vec2(50, 50));
    EXPECT_FLOAT_EQ(held->getPositionX(), heldStart.x) << "the second finger does not drag the first piece";
    EXPECT_FLOAT_EQ(other->getPositionX(), otherStart.x) << "nor a piece of its own";
    input()->ended(1, screenOf(other) + loom::Vec2(50, 50));
    EXPECT_EQ(scene->getPieces()[static_cast<std::size_t>(scene->selectedIndex)].get(), held)
        << "lifting the second finger drops nothing";
    input()->moved(0, onScreen(homeOf(held)));
    input()->ended(0, onScreen(homeOf(held)));
    EXPECT_TRUE(held->isPlaced);
    EXPECT_FALSE(other->isPlaced);
}

TEST_F(PuzzleMainTest, ACancelledTouchLetsGoOfItsPiece) {
    ASSERT_NE(open(), nullptr);
    PuzzlePiece* piece = unplaced()[0];
    input()->began(0, screenOf(piece));
    input()->moved(0, onScreen(homeOf(piece)));
    // A cancelled touch is handled like a drop: the piece is over its home, so it snaps and is not
    // left hanging on a finger that is gone.
    input()->cancelled(0, onScreen(homeOf(piece)));
    EXPECT_EQ(scene->selectedIndex, -1);
    EXPECT_TRUE(piece->isPlaced);
}

// ------------------------------------------------------------------------------------- option bar

TEST_F(PuzzleMainTest, TheGuideTogglesAndArrangeSendsLoosePiecesBack) {
    ASSERT_NE(open(), nullptr);
    EXPECT_TRUE(scene->getGuideImage()->isVisible());
    send("image_guide");
    EXPECT_FALSE(scene->getGuideImage()->isVisible());
    send("image_guide");
    EXPECT_TRUE(scene->getGuideImage()->isVisible());

    // One piece goes home first, so arranging must lay out the remaining 24 and leave the placed
    // one alone.
    dragHome(unplaced()[0]);
    PuzzlePiece* loose = unplaced()[2];
    drag(screenOf(loose), onScreen(loom::Vec2(300, -300)));
    EXPECT_FLOAT_EQ(loose->getPositionX(), 300);
    // The event name is matched as text and has to be spelled exactly like this to reach the
    // scene.
    send("piece_arrage");
    expectPiecesInTheTray();
}

TEST_F(PuzzleMainTest, WhilePausedNothingIsPickedAndADropDoesNotComplete) {
    // All homes but the last are restored as placed, so a single drop finishes the board.
    loom::Settings::getInstance()->setString(key(), std::string(24, '1') + "0");
    ASSERT_NE(open(), nullptr);
    ASSERT_EQ(unplaced().size(), 1u);
    PuzzlePiece* last = unplaced()[0];
    send("pause");
    EXPECT_EQ(scene->playState, PuzzleMain::kPlayStatePaused);
    input()->began(0, screenOf(last));
    EXPECT_EQ(scene->selectedIndex, -1);
    input()->ended(0, screenOf(last));

    send("resume");
    EXPECT_EQ(scene->playState, PuzzleMain::kPlayStatePlaying);
    // The piece is lifted before the pause this time. A drag already under way may end and snap,
    // but the completion is held back until the game resumes.
    input()->began(0, screenOf(last));
    send("pause");
    input()->moved(0, onScreen(homeOf(last)));
    input()->ended(0, onScreen(homeOf(last)));
    EXPECT_TRUE(last->isPlaced);
    EXPECT_FALSE(scene->getCourse().isCompleted());
    // Waits longer than a whole show would take, so a completion wrongly started by the drop would
    // have opened its popup by now.
    seconds(kCompletionTime + 0.5f);
    EXPECT_TRUE(probes.empty());
    // Back from the pause the finished board completes.
    send("resume");
    EXPECT_TRUE(scene->getCourse().isCompleted());
    seconds(kCompletionTime + 0.1f);
    EXPECT_EQ(probes.size(), 1u);
}

// ------------------------------------------------------------------------------------- completion

TEST_F(PuzzleMainTest, TheLastPieceFadesTheBoardIntoThePictureAndOpensTheCompletionOnce) {
    ASSERT_NE(open(), nullptr);
    // Read before the pieces are placed, because the popup has to receive the start time of this
    // visit.
    const int startTime = scene->startTime;
    // The guide is switched off so that the check after the last piece proves the scene turns it
    // on again for the fade.
    send("image_guide");
    placeAll();
    EXPECT_TRUE(scene->getGuideImage()->isVisible()) << "the finished picture shows even with the guide off";
    EXPECT_EQ(stored(key()), std::string(25, '1'));
    EXPECT_TRUE(scene->getCourse().isCompleted());
    EXPECT_EQ(scene->playState, PuzzleMain::kPlayStatePaused);
    // Three extra frames get past the end of the fade and still stop well short of the popup, so
    // the final opacities and the two particle systems can be seen.
    seconds(PuzzleMain::kCompleteDelay + PuzzleMain::kCompleteFade + 0.05f);
    EXPECT_EQ(scene->getGuideImage()->getOpacity(), 255);
    EXPECT_EQ(scene->getBoardLayer()->getDisplayedOpacity(), 0);
    EXPECT_EQ(childrenOf<loom::ParticleSystem>(scene.get()).size(), 2u);
    EXPECT_TRUE(probes.empty()) << "the popup waits for the particles";

    // Pause and resume during the show, the arrange button: none of it completes again.
    send("pause");
    send("resume");
    send("piece_arrage");
    seconds(PuzzleMain::kParticleTime + 0.1f);
    ASSERT_EQ(probes.size(), 1u);
    EXPECT_EQ(probes[0]->args, (std::vector<int>{kStage, 1, startTime}));
    EXPECT_EQ(probes[0]->getParent(), loom::Director::getInstance()->getRunningScene());
    EXPECT_EQ(probes[0]->getLocalZOrder(), GameManager::kPopupOrder);
    EXPECT_TRUE(queued().empty()) << "the map waits for the popup";
    // One more resume after the popup is open, followed by the length of a whole show, must not
    // bring up another popup.
    send("resume");
    seconds(kCompletionTime);
    EXPECT_EQ(probes.size(), 1u);

    // Closing takes kCloseTime before the popup hands control back, and only then does the scene
    // ask for the map.
    probes[0]->onClose();
    seconds(BasePopup::kCloseTime + 0.1f);
    EXPECT_EQ(queued(), std::vector<std::string>{"getUserEpisode"});
}

TEST_F(PuzzleMainTest, WithoutACompletionPopupTheJigsawGoesStraightToTheMap) {
    // An empty hook means there is no popup whose closing could lead on, so the scene has to ask
    // for the map by itself once the show is over.
    JigsawHooks::completePuzzle = nullptr;
    loom::Settings::getInstance()->setString(key(), std::string(24, '1') + "0");
    ASSERT_NE(open(), nullptr);
    dragHome(unplaced()[0]);
    seconds(kCompletionTime + 0.1f);
    EXPECT_EQ(queued(), std::vector<std::string>{"getUserEpisode"});
}

TEST_F(PuzzleMainTest, RetryEmptiesTheSavedBoardAndQuitKeepsIt) {
    struct Case {
        const char* event;
        std::string storedAfter;
        std::string load;
    };
    const std::string saved = "1" + std::string(24, '0');
    const Case cases[] = {{"retry", "", "puzzle/postPuzzleStart"}, {"quit", saved, "getUserEpisode"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        // Empties the queue of the previous row's request, so exactly one command is expected
        // after each event.
        NetworkHandler::getInstance()->initNetwork();
        loom::Settings::getInstance()->setString(key(), saved);
        ASSERT_NE(open(), nullptr);
        send(c.event);
        EXPECT_EQ(stored(key()), c.storedAfter);
        EXPECT_EQ(queued(), std::vector<std::string>{c.load});
        // The scene is still running because its request is only queued. A repeated press must not
        // queue a second load.
        send(c.event);
        EXPECT_EQ(queued().size(), 1u) << "left once";
        if (c.load == "puzzle/postPuzzleStart") {
            const auto& request = NetworkHandler::getInstance()->queue.front();
            EXPECT_EQ(request->getParam("stage"), std::to_string(kStage));
            EXPECT_EQ(request->getParam("step"), "1");
        }
        GameManager::getInstance()->hideProgress();
    }
}

// ------------------------------------------------------------------------------------- screen size

TEST_F(PuzzleMainTest, ASizeChangeRescalesTheWholeBoardAndMovesTheTray) {
    struct Case {
        const char* name;
        int width, height;
        int board;
        float boardX, boardY;
    };
    // The second row keeps the board at 640 and changes only its place, while the other two also
    // change its scale, 568 / 640 = 0.8875 and 600 / 640 = 0.9375.
    const Case cases[] = {
        {"a smaller board", 1136, 640, 568, 284, 604},
        {"a tall screen of the same board", 1920, 1080, 640, 640, 860},
        {"half a screen", 720, 1200, 600, 60, 900},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setScreen(640, 1280);
        ASSERT_NE(open(2), nullptr);
        PuzzlePiece* placed = unplaced()[0];
        dragHome(placed);
        PuzzlePiece* snapping = unplaced()[1];
        dragHome(snapping);
        // The second snap is still on its way when the size changes.
        frames(2);
        setScreen(c.width, c.height);
        scene->onResize();
        // Long enough for the interrupted snap to have ended. If it still aimed at the old board
        // it would carry the piece away from its new home and leave it at the old scale.
        frames(20);
        EXPECT_EQ(scene->boardSize, c.board);
        EXPECT_FLOAT_EQ(scene->getBoardLayer()->getPositionX(), c.boardX);
        EXPECT_FLOAT_EQ(scene->getBoardLayer()->getPositionY(), c.boardY);
        EXPECT_FLOAT_EQ(scene->getGuideImage()->getPositionX(), static_cast<float>(c.width / 2));
        EXPECT_FLOAT_EQ(scene->getGuideImage()->getBoundingBox().size.width, static_cast<float>(c.board));
        EXPECT_FLOAT_EQ(scene->getGuideImage()->getBoundingBox().size.height, static_cast<float>(c.board));
        loom::Node* frame = scene->getChildByTag(PuzzleMain::kFrameTag);
        EXPECT_FLOAT_EQ(frame->getPositionY(), static_cast<float>(c.height / 2));
        EXPECT_FLOAT_EQ(frame->getContentSize().width, static_cast<float>(c.board));
        EXPECT_FLOAT_EQ(frame->getContentSize().height, static_cast<float>(c.board));
        for (const auto& piece : scene->getPieces())
            EXPECT_FLOAT_EQ(piece->getScale(), static_cast<float>(c.board) / 640.0f) << piece->homeIndex;
        // homeOf uses the scene's current board size, so both pieces are compared with their homes
        // on the rescaled board.
        for (PuzzlePiece* piece : {placed, snapping}) {
            EXPECT_FLOAT_EQ(piece->getPositionX(), homeOf(piece).x) << piece->homeIndex;
            EXPECT_FLOAT_EQ(piece->getPositionY(), homeOf(piece).y) << piece->homeIndex;
        }
        expectPiecesInTheTray();
        // The next piece snaps on the board as it is drawn now.
        PuzzlePiece* next = unplaced()[0];
        dragHome(next);
        frames(20);
        EXPECT_TRUE(next->isPlaced);
        EXPECT_FLOAT_EQ(next->getScale(), static_cast<float>(c.board) / 640.0f);
    }
}

TEST_F(PuzzleMainTest, TheOptionBarComesFromItsHookAndSitsInTheCorner) {
    struct Case {
        int width, height, bottomInset, sideInset;
        float x, y;
    };
    // Without insets the bar sits at (42, 46). The bottom inset is added to y in both
    // orientations, 46 + 30 = 76 and 46 + 20 = 66, while the side inset counts only in landscape:
    // x stays 42 in the portrait row and becomes 42 + 15 = 57 in the wide one.
    const Case cases[] = {
        {640, 1280, 0, 0, 42, 46}, {640, 1280, 30, 10, 42, 76}, {1920, 1080, 20, 15, 57, 66}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " insets " + std::to_string(c.bottomInset));
        // Starts at a value the scene does not pass, so the check also shows that the hook was
        // called.
        int askedState = -1;
        JigsawHooks::optionPanel = [&askedState](int state) {
            askedState = state;
            return loom::Node::create();
        };
        setScreen(c.width, c.height);
        GameConfig::getInstance()->bottomInset = c.bottomInset;
        GameConfig::getInstance()->sideInset = c.sideInset;
        ASSERT_NE(open(), nullptr);
        EXPECT_EQ(askedState, PuzzleMain::kJigsawGameState);
        ASSERT_NE(scene->getOptionPanel(), nullptr);
        EXPECT_EQ(scene->getOptionPanel()->getParent(), scene.get());
        EXPECT_FLOAT_EQ(scene->getOptionPanel()->getPositionX(), c.x);
        EXPECT_FLOAT_EQ(scene->getOptionPanel()->getPositionY(), c.y);
        // The insets live in the GameConfig singleton and TearDown restores only the size, so they
        // are put back here.
        GameConfig::getInstance()->bottomInset = 0;
        GameConfig::getInstance()->sideInset = 0;
    }
}

TEST_F(PuzzleMainTest, TheBackKeyAsksBeforeLeavingTheJigsaw) {
    loom::Settings::getInstance()->setString(key(), "1" + std::string(24, '0'));
    ASSERT_NE(open(), nullptr);
    input()->keyReleased(loom::KeyCode::Back);
    auto notices = childrenOf<NoticePopup>(loom::Director::getInstance()->getRunningScene());
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0]->getPopupType(), POPUP_PUZZLE_QUIT);
    // The key alone must neither leave the jigsaw nor touch the saved board; that waits for the
    // player's answer.
    EXPECT_TRUE(queued().empty());
    EXPECT_EQ(stored(key()), "1" + std::string(24, '0'));
}

TEST_F(PuzzleMainTest, ALastPieceDroppedUnderTheQuitNoticeSendsTheNoticeAway) {
    loom::Settings::getInstance()->setString(key(), std::string(24, '1') + "0");
    ASSERT_NE(open(), nullptr);
    PuzzlePiece* last = unplaced()[0];
    // The piece is lifted before the back key opens the notice, so the finger already holds it and
    // can still drop it while the notice is up.
    input()->began(0, screenOf(last));
    input()->keyReleased(loom::KeyCode::Back);
    auto notices = childrenOf<NoticePopup>(loom::Director::getInstance()->getRunningScene());
    ASSERT_EQ(notices.size(), 1u);
    // Keeps the notice alive so that isClosing can be asked after the drop has sent it away.
    loom::RefPtr<NoticePopup> notice(notices[0]);
    frames(40);
    input()->moved(0, onScreen(homeOf(last)));
    input()->ended(0, onScreen(homeOf(last)));
    ASSERT_TRUE(scene->getCourse().isCompleted());
    EXPECT_TRUE(notice->isClosing()) << "nothing is left to quit";
    // Nor does the back key ask again while the board turns into the picture.
    frames(20);
    input()->keyReleased(loom::KeyCode::Back);
    EXPECT_TRUE(childrenOf<NoticePopup>(loom::Director::getInstance()->getRunningScene()).empty());
    seconds(kCompletionTime + 0.1f);
    ASSERT_EQ(probes.size(), 1u);
    // An empty queue shows that the dismissed notice did not count as a quit.
    EXPECT_TRUE(queued().empty()) << "the map waits for the completion popup";
}

TEST_F(PuzzleMainTest, TheScenesPicturesAndSoundsAreInThePack) {
    const char* const files[] = {
        "images/puzzle/cbg2.png",
        "images/episode/bg.png",
        "images/episode/bg2.png",
        "images/episode/bg3.png",
        "images/episode/bg4.png",
        "images/episode/bg5.png",
        "sound/puzzle/put_piece.mp3",
        "sound/puzzle/puzzle_bgm.mp3",
        "particle/particle_texture_001.plist",
        "particle/particle_texture_002.plist",
    };
    for (const char* file : files) EXPECT_TRUE(loom::FileUtils::getInstance()->isFileExist(file)) << file;
    // Stages with a jigsaw come in tens here, so this looks for 70 pictures, from stage 10 to
    // stage 700.
    for (int stage = 10; stage <= 700; stage += 10)
        EXPECT_TRUE(loom::FileUtils::getInstance()->isFileExist(PuzzlePiece::picturePath(stage))) << stage;
}

}  // namespace
