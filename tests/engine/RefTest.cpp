/*
 * Checks the engine's reference counting through the autorelease pool, RefPtr, parent nodes, user
 * objects and callbacks that own nodes. The tests compare CountedNode::alive or referenceCount()
 * before and after a frame, because the end of a frame is when the pool gives up its share of each
 * object. The counter is one static shared by the tests, so each test that reads it sets it to
 * zero first.
 */
#include "EngineTestSupport.h"

using namespace loom;

int CountedNode::alive = 0;

TEST_F(EngineTest, AutoreleasedObjectDiesAtEndOfFrameUnlessRetained) {
    CountedNode::alive = 0;
    CountedNode* loose = CountedNode::create();
    RefPtr<CountedNode> kept(CountedNode::create());
    EXPECT_EQ(CountedNode::alive, 2);
    // The pool's share is the only reference to loose, while kept has the pool's and its own,
    // hence 1 and 2.
    EXPECT_EQ(loose->referenceCount(), 1u);
    EXPECT_EQ(kept->referenceCount(), 2u);
    // Draining the pool takes loose from 1 to 0, which frees it, and kept from 2 to 1. The loose
    // pointer dangles from here on and must not be used.
    frames(1);
    EXPECT_EQ(CountedNode::alive, 1);
    EXPECT_EQ(kept->referenceCount(), 1u);
    kept = nullptr;
    EXPECT_EQ(CountedNode::alive, 0);
}

TEST_F(EngineTest, ParentKeepsChildrenAndReleasesThemWhenItGoes) {
    CountedNode::alive = 0;
    {
        RefPtr<Node> parent(Node::create());
        parent->addChild(CountedNode::create());
        parent->addChild(CountedNode::create());
        // Takes away the pool's share, leaving the parent as each child's sole owner, so
        // removeChild frees the child at once.
        frames(1);
        EXPECT_EQ(CountedNode::alive, 2);
        parent->removeChild(parent->getChildren().front());
        EXPECT_EQ(CountedNode::alive, 1);
    }
    EXPECT_EQ(CountedNode::alive, 0);
}

TEST_F(EngineTest, RefPtrCopiesMovesAndResets) {
    RefPtr<Node> a(Node::create());
    RefPtr<Node> b = a;
    EXPECT_EQ(a->referenceCount(), 3u);  // pool + two pointers
    // The move hands b's reference to c, so the count stays at 3 and b is left empty.
    RefPtr<Node> c = std::move(b);
    EXPECT_FALSE(b);
    EXPECT_EQ(c, a);
    EXPECT_EQ(a->referenceCount(), 3u);
    // One pointer fewer takes the count from 3 to 2, the pool's share and a's.
    c.reset();
    a = a;  // self-assignment keeps it
    EXPECT_EQ(a->referenceCount(), 2u);
}

TEST_F(EngineTest, FailedInitGivesNullAndLeaksNothing) {
    struct Refusing : CountedNode {
        bool init() override { return false; }
    };
    CountedNode::alive = 0;
    // The refused object is destroyed inside the call. No frame runs before the count is checked,
    // so it can't be waiting in the pool.
    EXPECT_EQ(createAutoreleased<Refusing>(), nullptr);
    EXPECT_EQ(CountedNode::alive, 0);
}

TEST_F(EngineTest, UserObjectIsRetainedByItsNode) {
    RefPtr<Node> node(Node::create());
    auto* value = RefValue<std::string>::create("k_gold_1");
    node->setUserObject(value);
    // Once the pool has let go, only the node's own reference can be keeping the value alive.
    frames(1);
    ASSERT_NE(node->getUserObject(), nullptr);
    EXPECT_EQ(static_cast<RefValue<std::string>*>(node->getUserObject())->value(), "k_gold_1");
    node->setUserObject(nullptr);
    EXPECT_EQ(node->getUserObject(), nullptr);
}

TEST_F(EngineTest, DestructorThatAutoreleasesDuringDrainIsHandled) {
    struct MakesMore : Node {
        // Runs while the pool is draining and puts a new object into it. The drain has to take in
        // such late arrivals, since the pool must be empty after a single frame.
        ~MakesMore() override { Node::create(); }
    };
    createAutoreleased<MakesMore>();
    frames(1);
    EXPECT_EQ(AutoreleasePool::current().size(), 0u);
}

TEST_F(EngineTest, ACallbackHoldingTheLastReferenceToANodeMayBeLetGo) {
    // Callbacks keep what they use through RefPtr. When the engine lets such a callback go, the
    // node it held dies then and there, and its destructor comes back into the same listener or
    // timer lists to take its own entries out.
    EventDispatcher* events = director()->getEventDispatcher();
    Scheduler* timers = director()->getScheduler();
    // Only its address matters, as the target the timers are filed under.
    int target = 0;
    struct Case {
        const char* name;
        std::function<void(RefPtr<Node> owned)> hold;  // makes a callback that keeps `owned`
        std::function<void()> letGo;
    } cases[] = {
        {"a custom listener removed",
         [&](RefPtr<Node> owned) { events->addCustomListener("ping", [owned](CustomEvent*) {}); },
         [&] { events->removeCustomListeners("ping"); }},
        {"every listener removed",
         [&](RefPtr<Node> owned) {
             auto* touches = TouchOneListener::create();
             touches->onTouchBegan = [owned](Touch*, Event*) { return false; };
             events->addListenerWithFixedPriority(touches, -1);
         },
         [&] { events->removeAllListeners(); }},
        {"a timer unscheduled",
         [&](RefPtr<Node> owned) { timers->schedule([owned](float) {}, &target, 1.0f, false, "own"); },
         [&] { timers->unschedule("own", &target); }},
        {"an update unscheduled",
         [&](RefPtr<Node> owned) { timers->scheduleUpdate([owned](float) {}, &target, 3, false); },
         [&] { timers->unscheduleUpdate(&target); }},
        {"the director reset",
         [&](RefPtr<Node> owned) {
             timers->schedule([owned](float) {}, &target, 1.0f, false, "own");
             events->addCustomListener("ping", [owned](CustomEvent*) {});
         },
         [] { Director::reset(); }},
    };
    for (const Case& c : cases) {
        Director::reset();
        CountedNode::alive = 0;
        {
            // This scope ends the test's own reference, leaving the pool's and the callback's.
            RefPtr<Node> owned(CountedNode::create());
            c.hold(owned);
        }
        frames(1);  // the pool lets go of its share; now only the callback holds the node
        ASSERT_EQ(CountedNode::alive, 1) << c.name;
        c.letGo();
        // No frame runs after letGo, so the node has to die inside that call rather than at a
        // later drain.
        EXPECT_EQ(CountedNode::alive, 0) << c.name;
    }
}
