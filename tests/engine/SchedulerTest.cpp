/*
 * Drives the scheduler through whole frames and checks when callbacks fire, in what order and with
 * how much elapsed time. A timer is known by its target address and a key, a per-frame update by
 * its target alone. The callbacks write into locals of the test by reference, and the checks read
 * those after the frames have run.
 */
#include <vector>

#include "EngineTestSupport.h"

using namespace loom;

namespace {
// Looked up on each use, so no pointer is carried over the director resets that some tests do
// between cases.
Scheduler* scheduler() { return Director::getInstance()->getScheduler(); }
int g_target;  // any address will do for a service
}  // namespace

TEST_F(EngineTest, IntervalRepeatAndDelayFireWhenTheirTimeHasPassed) {
    // The delay takes the place of the first interval, and repeat counts the fires after the
    // first. With interval 1, repeat 1 and delay 0.5 the fires fall on frames 30 and 90, so 90
    // frames give 2.
    struct Case {
        float interval;
        unsigned repeat;
        float delay;
        int frames;
        int expectedFires;
    } cases[] = {
        {0.5f, Scheduler::kRepeatForever, 0, 29, 0},  // 0.483 s
        {0.5f, Scheduler::kRepeatForever, 0, 30, 1},  // exactly 0.5 s
        {0.5f, Scheduler::kRepeatForever, 0, 120, 4},
        {0.5f, 2, 0, 300, 3},                          // repeat 2 = three fires
        {0, 0, 1.0f, 59, 0},                           // once after a second
        {0, 0, 1.0f, 60, 1},
        {0, 0, 1.0f, 600, 1},
        {1.0f, 1, 0.5f, 90, 2},  // after the delay, then a second later
        {0, Scheduler::kRepeatForever, 0, 10, 10},  // every frame
    };
    for (const Case& c : cases) {
        // Drops the previous case's timer, whose callback refers to a counter that has gone out of
        // scope.
        Director::reset();
        int fires = 0;
        scheduler()->schedule([&](float) { ++fires; }, &g_target, c.interval, c.repeat, c.delay, false, "k");
        frames(c.frames);
        EXPECT_EQ(fires, c.expectedFires) << "interval " << c.interval << " frames " << c.frames;
    }
}

TEST_F(EngineTest, ALongFrameFiresAnIntervalOnceWithTheWholeTime) {
    std::vector<float> fired;
    scheduler()->schedule([&](float dt) { fired.push_back(dt); }, &g_target, 1.0f, false, "clock");
    // One frame of three seconds spans three intervals, yet the callback runs once and is given
    // all 3.0 seconds.
    director()->mainLoop(3.0);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_FLOAT_EQ(fired[0], 3.0f);
    // Nothing is owed from the long frame: the next fire comes a full second later, with a dt of
    // about 1.
    frames(60);
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_NEAR(fired[1], 1.0f, 1e-4);
}

TEST_F(EngineTest, UpdatesRunByPriorityThenIntervalsInOrderScheduled) {
    std::vector<std::string> order;
    // Only the addresses are used, as four separate targets, so the values are never set.
    int a, b, c, d;
    scheduler()->schedule([&](float) { order.push_back("timer1"); }, &a, 0, false, "t");
    scheduler()->scheduleUpdate([&](float) { order.push_back("update5"); }, &b, 5, false);
    scheduler()->scheduleUpdate([&](float) { order.push_back("update-1"); }, &c, -1, false);
    scheduler()->schedule([&](float) { order.push_back("timer2"); }, &d, 0, false, "t");
    frames(1);
    // Lower priorities run first, and timer1 comes after both updates although it was scheduled
    // before them.
    EXPECT_EQ(order, (std::vector<std::string>{"update-1", "update5", "timer1", "timer2"}));
}

TEST_F(EngineTest, PausedTargetsSkipTimeAndResumeWhereTheyWere) {
    int fires = 0;
    scheduler()->schedule([&](float) { ++fires; }, &g_target, 0, false, "k");
    frames(2);
    scheduler()->pauseTarget(&g_target);
    frames(5);
    EXPECT_EQ(fires, 2);
    EXPECT_TRUE(scheduler()->isTargetPaused(&g_target));
    scheduler()->resumeTarget(&g_target);
    // The five paused frames are not made up for, so one frame after resuming adds one fire, from
    // 2 to 3.
    frames(1);
    EXPECT_EQ(fires, 3);
}

TEST_F(EngineTest, CallbacksMayUnscheduleThemselvesAndScheduleOthers) {
    int self = 0, other = 0;
    scheduler()->schedule(
        [&](float) {
            ++self;
            // The lambda goes on to use its captures on the next line, so the scheduler must keep
            // the callback alive until it returns, even though its timer is already gone.
            scheduler()->unschedule("self", &g_target);
            scheduler()->schedule([&](float) { ++other; }, &g_target, 0, false, "other");
        },
        &g_target, 0, false, "self");
    frames(1);
    EXPECT_EQ(self, 1);
    EXPECT_EQ(other, 0);  // starts next frame
    frames(2);
    EXPECT_EQ(self, 1);
    EXPECT_EQ(other, 2);
    scheduler()->unscheduleAllForTarget(&g_target);
    frames(1);
    EXPECT_EQ(other, 2);
}

TEST_F(EngineTest, SchedulingAKeyAgainReplacesItsTimer) {
    int first = 0, second = 0;
    scheduler()->schedule([&](float) { ++first; }, &g_target, 0, false, "k");
    // The same target and key displace the first timer before it has fired. The new one brings its
    // own interval and fires once, on frame 60.
    scheduler()->schedule([&](float) { ++second; }, &g_target, 1.0f, false, "k");
    frames(60);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(EngineTest, NodeUpdateCallsTheVirtualUpdateEveryFrame) {
    struct Ticker : Node {
        float total = 0;
        int calls = 0;
        void update(float dt) override {
            total += dt;
            ++calls;
        }
    };
    Scene* scene = runScene();
    auto* ticker = createAutoreleased<Ticker>();
    scene->addChild(ticker);
    // Called on the node, not on the scheduler, and it has to reach the override in Ticker. Thirty
    // frames of 1/60 s add up to 0.5.
    ticker->scheduleUpdate();
    frames(30);
    EXPECT_EQ(ticker->calls, 30);
    EXPECT_NEAR(ticker->total, 0.5f, 1e-4);
    ticker->unscheduleUpdate();
    frames(1);
    EXPECT_EQ(ticker->calls, 30);
}

TEST_F(EngineTest, ATimerCountsFromTheFrameAfterTheOneThatMadeIt) {
    // A one-second timer and a one-second action made at the same moment end on the same frame,
    // sixty frames after the one they were made in, wherever in the frame that was.
    struct Case {
        const char* name;
        int where;  // 0 between frames, 1 an action's call, 2 a per-frame update, 3 another timer
    } cases[] = {
        {"between frames", 0}, {"in an action's call", 1}, {"in a per-frame update", 2}, {"in a timer", 3}};
    for (const Case& c : cases) {
        Director::reset();
        Node* node = Node::create();
        runScene()->addChild(node);
        // Frame 0 stands for the time before the loop, and -1 means not yet. Made between frames,
        // both end on frame 60; made during frame 1, both end on frame 61, within the 70 frames
        // run.
        int frame = 0, madeIn = -1, timerAt = -1, actionAt = -1;
        auto make = [&] {
            // The update and the timer that call this run on every frame. Without the guard they
            // would replace the "once" timer each time, and it would never reach its second.
            if (madeIn >= 0) return;
            madeIn = frame;
            node->scheduleOnce([&](float) { timerAt = frame; }, 1.0f, "once");
            node->runAction(Sequence::create(Delay::create(1.0f), Call::create([&] { actionAt = frame; })));
        };
        if (c.where == 0) make();
        if (c.where == 1) node->runAction(Call::create(make));
        if (c.where == 2) scheduler()->scheduleUpdate([&](float) { make(); }, &g_target, 0, false);
        if (c.where == 3) scheduler()->schedule([&](float) { make(); }, &g_target, 0, false, "maker");
        // Steps the main loop by hand so that the callbacks can read the number of the frame they
        // run in.
        for (frame = 1; frame <= 70; ++frame) director()->mainLoop(1.0 / 60);
        EXPECT_EQ(timerAt, madeIn + 60) << c.name;
        EXPECT_EQ(actionAt, madeIn + 60) << c.name;
    }
}
