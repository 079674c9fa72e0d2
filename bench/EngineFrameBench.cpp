// One frame of the engine over a large scene: 5,000 nodes, 500 running actions, 200 touch
// listeners, with and without a touch travelling through the listeners.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/Engine.h"

using namespace loom;

namespace {
// Starts from a reset Director and leaves the finished scene running, so a benchmark only has to
// call mainLoop. Each caller resets the Director again when it is done.
Scene* buildScene() {
    Director::reset();
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    // 50 panels of 99 children: 4,999 nodes under the scene, 5,000 with it.
    std::vector<Node*> nodes;
    for (int p = 0; p < 50; ++p) {
        Node* panel = Node::create();
        panel->setPosition(float(p * 10), float(p * 20));
        scene->addChild(panel, p % 3);
        nodes.push_back(panel);
        // A panel and its 99 children make 100 nodes, so 49 panels give 4,900. The last panel is
        // node 4,901 and the size test stops it after 98 children, at 4,999.
        for (int c = 0; c < 99 && nodes.size() < 4999; ++c) {
            Node* child = Node::create();
            child->setContentSize(Size2(40, 40));
            child->setPosition(float(c * 4), float(c * 2));
            panel->addChild(child, c % 5);
            nodes.push_back(child);
        }
    }
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        // Indices 0, 10, ... 4,990 give the 500 actions. Each sequence moves 10 to the right and
        // 10 back in one second, so the nodes do not drift however many frames are run.
        if (i % 10 == 0)
            nodes[i]->runAction(RepeatForever::create(
                Sequence::create(MoveBy::create(0.5f, Vec2(10, 0)), MoveBy::create(0.5f, Vec2(-10, 0)))));
        // Indices 0, 25, ... 4,975 give the 200 listeners. Returning false claims no touch, so one
        // listener does not keep it from the others.
        if (i % 25 == 0) {
            auto* l = TouchOneListener::create();
            l->onTouchBegan = [](Touch*, Event*) { return false; };
            dispatcher->addListenerWithSceneGraphPriority(l, nodes[i]);
        }
    }
    // One frame is run here so that the first frame's work stays out of the timed loop.
    Director::getInstance()->mainLoop(1.0 / 60);
    return scene;
}
}  // namespace

static void BM_FrameWithActions(benchmark::State& state) {
    buildScene();
    for (auto _ : state) Director::getInstance()->mainLoop(1.0 / 60);
    state.counters["actions"] = double(Director::getInstance()->getActionManager()->getNumberOfRunningActions());
    // Written by hand from buildScene's every 25th of 4,999 nodes; change both together.
    state.counters["listeners"] = 200;
    Director::reset();
}
BENCHMARK(BM_FrameWithActions)->Unit(benchmark::kMicrosecond);

static void BM_FrameWithTouch(benchmark::State& state) {
    buildScene();
    TouchInput* input = Director::getInstance()->getTouchInput();
    for (auto _ : state) {
        input->began(0, Vec2(50, 50));
        // Ending the touch in the same round leaves id 0 free for the next one.
        input->ended(0, Vec2(50, 50));
        Director::getInstance()->mainLoop(1.0 / 60);
    }
    Director::reset();
}
BENCHMARK(BM_FrameWithTouch)->Unit(benchmark::kMicrosecond);

namespace {
// Stands in for a real renderer: touches every visible node's world transform.
class CountingRenderer : public Renderer {
public:
    void drawNode(Node*, const Affine& world) override {
        ++drawn;
        // Adding up a value from the transform, which is later given to DoNotOptimize, keeps its
        // use from being optimized away.
        sink += world.tx;
    }
    long drawn = 0;
    float sink = 0;
};
}  // namespace

static void BM_FrameWithDrawing(benchmark::State& state) {
    buildScene();
    CountingRenderer renderer;
    // Set after buildScene, so the frame run there is not counted. The renderer is a local, and
    // the reset at the end comes while it still exists.
    Director::getInstance()->setRenderer(&renderer);
    for (auto _ : state) Director::getInstance()->mainLoop(1.0 / 60);
    // The count covers all timed frames, so dividing by the iterations gives the nodes drawn in
    // one frame.
    state.counters["nodes"] = double(renderer.drawn) / double(state.iterations());
    benchmark::DoNotOptimize(renderer.sink);
    Director::reset();
}
BENCHMARK(BM_FrameWithDrawing)->Unit(benchmark::kMicrosecond);
