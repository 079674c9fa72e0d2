#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "LaunchScenario.h"
#include "core/DesignResolution.h"
#include "core/GameConfig.h"
#include "core/NetworkHandler.h"
#include "desktop/GameWindow.h"
#include "engine/platform/OffscreenGlContext.h"
#include "engine/services/ImageEncoder.h"
#include "foundation/SpriteButton.h"
#include "stage/BoardItem.h"
#include "stage/BoardMain.h"
#include "stage/BoardMetrics.h"
#include "stage/BoardState.h"
#include "stage/CellStatus.h"
#include "stage/StageInfo.h"
#include "stage/StageQuit.h"
#include "support/SdlEvents.h"
#include "support/WindowShot.h"
#include "support/XvfbDisplay.h"

namespace {

// The game in a real window on the test's own X server, as the host opens it, played with the
// mouse and keys: every input goes into SDL's event queue as the window system's would, the
// window hands it to the game, and the GLES renderer draws every frame into the window. A small
// window of the phone's shape keeps the software drawing quick.
class GameWindowTest : public LaunchScenario {
protected:
    static constexpr int kWidth = 288;
    static constexpr int kHeight = 512;

    void SetUp() override {
        ASSERT_TRUE(x.started()) << x.error();
        LaunchScenario::SetUp();
        gk::StandInActivity::setNetworkConnected(false);
        createApplication(gk::JniHelper::getEnv());
        loom::Application::getInstance()->initContextAttributes();
        loom::SdlWindow::Settings settings;
        settings.title = "Glimmerknot";
        settings.width = kWidth;
        settings.height = kHeight;
        settings.vsync = false;
        settings.attributes = loom::Application::getContextAttributes();
        std::string error;
        window = std::make_unique<GameWindow>();
        ASSERT_TRUE(window->open(settings, &error)) << error;
        ASSERT_TRUE(startGame());
    }
    void TearDown() override {
        LaunchScenario::TearDown();
        loom::Director::reset();
        window.reset();
    }

    // One frame as the host runs it: the window's events first.
    void frame() {
        window->beforeFrame();
        runFrames(1);
    }
    // (GameWindow::beforeFrame answers false while the game is away; these tests keep it here.)
    void frames(int count) {
        for (int i = 0; i < count; ++i) frame();
    }
    bool framesUntil(const std::function<bool()>& done, int cap = 2000) {
        for (int i = 0; i < cap; ++i) {
            if (done()) return true;
            frame();
        }
        return done();
    }

    // Where a design point is in the window, the way round from the GL view's mapping.
    static SDL_Point windowPoint(const loom::Vec2& design) {
        loom::GLView* view = loom::Director::getInstance()->getGLView();
        const loom::Rect viewport = view->getViewportRect();
        const float height = view->getDesignResolutionSize().height;
        return SDL_Point{int(std::lround(viewport.origin.x + design.x * view->getScaleX())),
                         int(std::lround(viewport.origin.y + (height - design.y) * view->getScaleY()))};
    }
    static loom::Vec2 centreOf(loom::Node* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }
    void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    void mouse(Uint32 type, const loom::Vec2& design) {
        const SDL_Point at = windowPoint(design);
        const Uint32 id = window->window()->windowId();
        push(type == SDL_MOUSEMOTION ? gktest::mouseMotionEvent(id, at.x, at.y, SDL_BUTTON_LMASK)
                                     : gktest::mouseButtonEvent(id, type, at.x, at.y));
    }
    void click(loom::Node* node) {
        mouse(SDL_MOUSEBUTTONDOWN, centreOf(node));
        mouse(SDL_MOUSEBUTTONUP, centreOf(node));
    }
    void key(SDL_Keycode code) {
        for (Uint32 type : {Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP)})
            push(gktest::keyEvent(window->window()->windowId(), type, code));
    }

    // Sign in with a click on Play: the map opens from the local store.
    void clickPlayToTheMap() {
        ASSERT_TRUE(framesUntil([] { return loginScene() && loginScene()->getPlayButton(); }, 30));
        // The game takes no click in its first fifth of a second.
        frames(30);
        click(loginScene()->getPlayButton());
        ASSERT_TRUE(framesUntil([] { return sceneType() == SCENE_EPISODE; }, 300));
    }
    // On the board of stage 3 (no tutorial page over it), ready to paint.
    void reachTheBoard() {
        clickPlayToTheMap();
        GameManager::getInstance()->stageLoading(3, 1, true);
        ASSERT_TRUE(framesUntil([] {
            return BoardMain::m_Self && BoardMain::m_Self->getBoardState() == BOARD_PAINTING &&
                   !NetworkHandler::getInstance()->hasQueue();
        }));
    }
    // The window as the X server shows it, kept when GK_KEEP_PICTURES names a folder (to look at).
    void keepShot(const std::string& name) {
        const char* dir = std::getenv("GK_KEEP_PICTURES");
        loom::DecodedImage shown;
        if (dir && gktest::shootWindow(window->window()->windowId(), shown))
            loom::ImageEncoder::writePng(std::string(dir) + "/" + name + ".png", shown);
    }
    static StageQuit* quitCard() {
        for (loom::Node* child : loom::Director::getInstance()->getRunningScene()->getChildren())
            if (auto* card = dynamic_cast<StageQuit*>(child)) return card;
        return nullptr;
    }

    gktest::XvfbDisplay x;  // goes last: the window closes before its server stops
    std::unique_ptr<GameWindow> window;
};

TEST_F(GameWindowTest, ClickingPlayOnTheSignInSceneOpensTheMap) {
    clickPlayToTheMap();
}

TEST_F(GameWindowTest, ADragAcrossABoardRowPaintsIt) {
    reachTheBoard();
    BoardMain* board = BoardMain::m_Self;
    const StageInfo* info = GameManager::stageInfo.get();
    ASSERT_NE(info, nullptr);
    // The longest run of filled cells in a row.
    int bestRow = -1, bestStart = 0, bestLength = 0;
    for (int row = 0; row < info->half; ++row)
        for (int column = 0; column < info->half;) {
            int length = 0;
            while (column + length < info->half && info->getInfo(row * info->half + column + length) == "1")
                ++length;
            if (length > bestLength) {
                bestRow = row;
                bestStart = column;
                bestLength = length;
            }
            column += length > 0 ? length : 1;
        }
    ASSERT_GE(bestLength, 2);
    auto cellPoint = [board](int column, int row) {
        return board->getRoot()->convertToWorldSpace(
            BoardMetrics::cellCentre(column, row, GameConfig::m_CellSize));
    };
    mouse(SDL_MOUSEBUTTONDOWN, cellPoint(bestStart, bestRow));
    for (int c = bestStart; c < bestStart + bestLength; ++c) mouse(SDL_MOUSEMOTION, cellPoint(c, bestRow));
    mouse(SDL_MOUSEBUTTONUP, cellPoint(bestStart + bestLength - 1, bestRow));
    frames(2);
    keepShot("window-board-row-painted");
    for (int c = 0; c < info->half; ++c) {
        SCOPED_TRACE(c);
        const BoardItem* cell = board->getCell(bestRow * info->half + c);
        ASSERT_NE(cell, nullptr);
        const bool stroked = c >= bestStart && c < bestStart + bestLength;
        EXPECT_EQ(cell->getStatus() == CELL_PAINTED, stroked);
    }
}

TEST_F(GameWindowTest, EscapeOnTheBoardOpensTheQuitCard) {
    reachTheBoard();
    EXPECT_EQ(quitCard(), nullptr);
    key(SDLK_ESCAPE);
    frame();
    EXPECT_NE(quitCard(), nullptr);
    frames(40);
    keepShot("window-quit-card");
}

TEST_F(GameWindowTest, ResizingTheWindowReachesTheGameWithItsNewDesignSize) {
    ASSERT_TRUE(framesUntil([] { return loginScene() != nullptr; }, 30));
    int resizes = 0;
    loom::Director::getInstance()->getEventDispatcher()->addCustomListener(
        "update_resize", [&resizes](loom::CustomEvent*) { ++resizes; });
    // Turned on its side, as a phone is.
    SDL_SetWindowSize(SDL_GetWindowFromID(window->window()->windowId()), 512, 288);
    ASSERT_TRUE(framesUntil([&resizes] { return resizes > 0; }, 300));
    EXPECT_EQ(resizes, 1);
    DesignResolution expected;
    ASSERT_TRUE(DesignResolution::forFrame(512, 288, &expected));
    const loom::Size2 design = loom::Director::getInstance()->getGLView()->getDesignResolutionSize();
    EXPECT_FLOAT_EQ(design.width, expected.designWidth);
    EXPECT_FLOAT_EQ(design.height, expected.designHeight);
    EXPECT_GT(design.width, design.height);
    EXPECT_EQ(GameConfig::getInstance()->contentWidth, expected.contentWidth);
    // The next frame fills the new window.
    frames(30);
    keepShot("window-landscape");
    EXPECT_EQ(window->window()->screenWidth(), 512);
    EXPECT_EQ(window->window()->screenHeight(), 288);
}

// A minimised window is the phone's app put away: the counters are stored, no frame runs, and
// the game comes back (wands caught up) when the window does.
TEST_F(GameWindowTest, MinimisingTheWindowSendsTheGameToTheBackgroundAndBack) {
    clickPlayToTheMap();
    loom::Settings* settings = loom::Settings::getInstance();
    settings->setInt("user_coin", -1);
    settings->setInt64("user_brush_time", 0);
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = window->window()->windowId();
    event.window.event = SDL_WINDOWEVENT_MINIMIZED;
    push(event);
    EXPECT_FALSE(window->beforeFrame()) << "no frame runs while the game is away";
    EXPECT_TRUE(window->away());
    EXPECT_EQ(settings->getInt("user_coin", -1), UserInfo::getInstance()->coin);
    const int64_t storedAt = settings->getInt64("user_brush_time", 0);
    EXPECT_GT(storedAt, 0);
    const uint64_t framesBefore = loom::Director::getInstance()->getTotalFrames();
    event.window.event = SDL_WINDOWEVENT_RESTORED;
    push(event);
    EXPECT_TRUE(window->beforeFrame());
    EXPECT_FALSE(window->away());
    EXPECT_EQ(loom::Director::getInstance()->getTotalFrames(), framesBefore);
    frames(2);
    EXPECT_EQ(sceneType(), SCENE_EPISODE);
}

// The X server's picture of the window against the same frame drawn off screen.
TEST_F(GameWindowTest, TheWindowShowsWhatTheOffScreenRendererDrawsOfTheSameFrame) {
    ASSERT_TRUE(framesUntil([] { return loginScene() != nullptr; }, 30));
    frames(60);
    loom::DecodedImage shown;
    ASSERT_TRUE(gktest::shootWindow(window->window()->windowId(), shown));
    // The window's renderer goes first, taking its copies of the pictures with it.
    window->stopDrawing();
    loom::Director* director = loom::Director::getInstance();
    std::string error;
    auto offscreen = loom::OffscreenGlContext::create(kWidth, kHeight, &error);
    ASSERT_NE(offscreen, nullptr) << error;
    std::unique_ptr<loom::GlesRenderer> drawer = loom::GlesRenderer::create(*offscreen, &error);
    ASSERT_NE(drawer, nullptr) << error;
    director->setRenderer(drawer.get());
    director->drawScene();
    loom::DecodedImage drawn;
    ASSERT_TRUE(drawer->readScreen(drawn));
    director->setRenderer(nullptr);
    if (const char* dir = std::getenv("GK_KEEP_PICTURES")) {
        loom::ImageEncoder::writePng(std::string(dir) + "/window-shown.png", shown);
        loom::ImageEncoder::writePng(std::string(dir) + "/window-drawn.png", drawn);
    }
    ASSERT_EQ(shown.width, drawn.width);
    ASSERT_EQ(shown.height, drawn.height);
    long differ = 0, lit = 0;
    for (std::size_t i = 0; i < shown.rgba.size(); i += 4) {
        bool same = true;
        for (std::size_t c = 0; c < 3; ++c)
            same = same && std::abs(int(shown.rgba[i + c]) - int(drawn.rgba[i + c])) <= 8;
        differ += same ? 0 : 1;
        lit += shown.rgba[i] + shown.rgba[i + 1] + shown.rgba[i + 2] > 60 ? 1 : 0;
    }
    const long pixels = long(shown.width) * shown.height;
    EXPECT_LE(differ, pixels / 200) << differ << " of " << pixels << " pixels differ";
    EXPECT_GT(lit, pixels / 2) << "the sign-in scene is on the window, not a black screen";
    drawer.reset();
}

}  // namespace
