/*
 * Checks when scene changes, shutdown and queued touches take effect relative to the frame loop,
 * and how a view maps design units to the frame. The tests drive the loop by hand: a request such
 * as replacing the scene is made between frames, then the frames helper runs the main loop and the
 * result is read back. LoggedScene writes its entry and exit to a vector owned by the test, so
 * that vector has to outlive every scene that points at it.
 */
#include <string>
#include <vector>

#include "EngineTestSupport.h"

using namespace loom;

namespace {
class LoggedScene : public Scene {
public:
    static LoggedScene* create(std::vector<std::string>* log, const std::string& name) {
        auto* s = createAutoreleased<LoggedScene>();
        s->log_ = log;
        s->setName(name);
        return s;
    }
    void onEnter() override {
        Scene::onEnter();
        log_->push_back("enter " + getName());
    }
    void onExit() override {
        // Logged before the base class runs, while entry is logged after it, so each line marks
        // the scene at the outer edge of its running time.
        log_->push_back("exit " + getName());
        Scene::onExit();
    }

private:
    std::vector<std::string>* log_ = nullptr;
};
}  // namespace

TEST_F(EngineTest, ReplacingTheSceneFromATouchHandlerWaitsForTheNextFrame) {
    std::vector<std::string> log;
    director()->runWithScene(LoggedScene::create(&log, "map"));
    Node* pot = Node::create();
    director()->getRunningScene()->addChild(pot);
    auto* listener = TouchOneListener::create();
    listener->onTouchBegan = [&](Touch*, Event*) {
        // Only asks for the change. The log has "asked" ahead of "exit map" because the running
        // scene stays in place until the next main loop pass.
        director()->replaceScene(LoggedScene::create(&log, "stage"));
        log.push_back("asked");
        return true;
    };
    director()->getEventDispatcher()->addListenerWithSceneGraphPriority(listener, pot);
    input()->began(0, Vec2(1, 1));
    input()->ended(0, Vec2(1, 1));
    EXPECT_EQ(director()->getRunningScene()->getName(), "map");
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"enter map", "asked", "exit map", "enter stage"}));
    EXPECT_EQ(director()->getRunningScene()->getName(), "stage");
    Director::reset();  // the scenes log into this test's vector
}

TEST_F(EngineTest, TheOldSceneIsFreedAfterTheReplacement) {
    // The counter is static and shared by all tests that use CountedNode, so it is set to a known
    // value before the node is created.
    CountedNode::alive = 0;
    Scene* first = runScene();
    first->addChild(CountedNode::create());
    director()->replaceScene(Scene::create());
    // The scene is swapped on a frame, not in the call above, so the count is read only after
    // frames have run. The pointer to the first scene must not be used from here on.
    frames(2);
    EXPECT_EQ(CountedNode::alive, 0);
}

TEST_F(EngineTest, EndingTheMainLoopTakesTheSceneDown) {
    std::vector<std::string> log;
    director()->runWithScene(LoggedScene::create(&log, "only"));
    director()->end();
    // Ending is a request too: the flag changes and the scene leaves during the next main loop
    // pass.
    EXPECT_FALSE(director()->isEnded());
    frames(1);
    EXPECT_TRUE(director()->isEnded());
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_EQ(log.back(), "exit only");
    uint64_t count = director()->getTotalFrames();
    // Once ended, further passes must not count as frames, so the total stays where it was.
    frames(3);
    EXPECT_EQ(director()->getTotalFrames(), count);
}

TEST_F(EngineTest, QueuedTouchesArriveAtTheStartOfTheNextFrame) {
    Scene* scene = runScene();
    int began = 0;
    auto* l = TouchOneListener::create();
    l->onTouchBegan = [&](Touch*, Event*) {
        ++began;
        return true;
    };
    director()->getEventDispatcher()->addListenerWithSceneGraphPriority(l, scene);
    // A queued touch is held for the next frame, unlike the direct began call, which reaches
    // listeners before it returns.
    input()->queue(TouchEvent::Phase::Began, 0, Vec2(1, 1));
    EXPECT_EQ(began, 0);
    frames(1);
    EXPECT_EQ(began, 1);
}

TEST_F(EngineTest, ShowAllKeepsTheWholeDesignAreaAndItsFractions) {
    struct Case {
        Size2 frame;
        Size2 design;
    } cases[] = {{{720, 1280}, {640, 1137.78f}}, {{1080, 1920}, {640, 1100}}, {{2048, 1536}, {1100, 640}}};
    for (const Case& c : cases) {
        GLView* view = GLView::create("Glimmerknot", c.frame);
        view->setDesignResolutionSize(c.design.width, c.design.height, ResolutionPolicy::ShowAll);
        director()->setGLView(view);
        // The smaller ratio wins so that both sides fit. For 1080x1920 with a 640x1100 design the
        // ratios are 1.6875 and about 1.745, so the scale is 1.6875. The design is then 1856.25
        // high, which leaves a bar of 31.875 above and below.
        float scale = std::min(c.frame.width / c.design.width, c.frame.height / c.design.height);
        EXPECT_FLOAT_EQ(view->getScaleX(), scale);
        EXPECT_FLOAT_EQ(view->getScaleY(), scale);
        Rect viewport = view->getViewportRect();
        EXPECT_NEAR(viewport.origin.y, (c.frame.height - c.design.height * scale) / 2, 0.01);
        EXPECT_NEAR(viewport.origin.x, (c.frame.width - c.design.width * scale) / 2, 0.01);
        EXPECT_EQ(director()->getWinSize(), c.design);
        // The bars lie outside the design area, so nothing is cropped: the visible size equals the
        // design size and the visible origin stays at zero.
        EXPECT_EQ(director()->getVisibleSize(), c.design);
        EXPECT_EQ(director()->getVisibleOrigin(), Vec2());
        // A touch at the frame's centre is the design area's centre.
        Vec2 centre = view->frameToDesign(Vec2(c.frame.width / 2, c.frame.height / 2));
        EXPECT_TRUE(centre.fuzzyEquals(Vec2(c.design.width / 2, c.design.height / 2), 0.01f));
    }
    EXPECT_EQ(director()->getGLView()->getTitle(), "Glimmerknot");
}
