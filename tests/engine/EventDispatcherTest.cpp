/*
 * Sends touches, custom events and keys through the event dispatcher and compares what the
 * listeners heard, and in which order. Most touch tests build pads, nodes whose listeners append
 * to a shared log, and then call the touch input directly, which dispatches at once without a
 * frame. The answer a listener gives to the began phase decides whether it hears the rest of that
 * finger. Later tests change listeners, nodes or swallowing in the middle of a dispatch to pin
 * down who still hears the touch and who has to be told it was cancelled.
 */
#include <string>
#include <vector>

#include "EngineTestSupport.h"

using namespace loom;

namespace {
// Asks the director on each call instead of keeping the pointer, because some tests reset the
// director halfway through.
EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }

// A square node at a place, with a one-at-a-time listener that logs and answers as told.
struct Pad {
    // Neither pointer keeps its object alive. The node lives through its parent, so a pad is good
    // only while its node stays in the tree.
    Node* node;
    TouchOneListener* listener;
};

// The name labels both the node and its log lines. The claim flag is what the began handler
// returns, so a pad that does not claim logs only "began", while one that claims goes on to log
// "moved" and "ended". The swallow flag matters only together with a claim. The handlers do not
// compare the touch point with the node's box, so order alone decides who is asked.
Pad addPad(Node* parent, const std::string& name, int z, std::vector<std::string>* log, bool claim,
           bool swallow) {
    Node* node = Node::create();
    node->setName(name);
    node->setContentSize(Size2(100, 100));
    parent->addChild(node, z);
    auto* listener = TouchOneListener::create();
    listener->setSwallowTouches(swallow);
    // The name and the flag are copied because they end with this call, while the handler runs
    // later. The log is kept as a pointer and must outlive any touch sent to the pad.
    listener->onTouchBegan = [log, name, claim](Touch*, Event*) {
        log->push_back("began " + name);
        return claim;
    };
    listener->onTouchMoved = [log, name](Touch*, Event*) { log->push_back("moved " + name); };
    listener->onTouchEnded = [log, name](Touch*, Event*) { log->push_back("ended " + name); };
    dispatcher()->addListenerWithSceneGraphPriority(listener, node);
    return {node, listener};
}

// A fresh running scene where a button claims each finger in front of a list that claims it too.
struct ListUnderButton {
    Pad list;
    Pad button;
};
// Resets the director first so that it can be called once per case inside a loop, which leaves
// pads from an earlier call unusable. The button has z 1 and the list z 0, so the button is asked
// first. Neither swallows, so both end up claiming the same finger.
ListUnderButton listUnderButton(std::vector<std::string>* log) {
    Director::reset();
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    return {addPad(scene, "list", 0, log, true, false), addPad(scene, "button", 1, log, true, false)};
}
}  // namespace

TEST_F(EngineTest, TouchesGoFrontMostFirst) {
    std::vector<std::string> log;
    Scene* scene = runScene();
    Pad back = addPad(scene, "back", 0, &log, false, false);
    Pad front = addPad(scene, "front", 1, &log, false, false);
    addPad(front.node, "onFront", 0, &log, false, false);
    addPad(back.node, "underBack", -1, &log, false, false);
    addPad(scene, "later", 0, &log, false, false);  // same z as back, added later: above it
    input()->tap(Vec2(10, 10));
    // Touch order is drawing order reversed. The tree draws underBack, back, later, front,
    // onFront: a child with negative z goes below its parent and other children go above it.
    EXPECT_EQ(log, (std::vector<std::string>{"began onFront", "began front", "began later", "began back",
                                             "began underBack"}));

    log.clear();
    back.node->setGlobalZOrder(10);  // a higher global z beats the whole tree order
    input()->tap(Vec2(10, 10));
    EXPECT_EQ(log.front(), "began back");
}

TEST_F(EngineTest, ASwallowingClaimerHidesTheTouchFromWhatIsBehind) {
    std::vector<std::string> log;
    Scene* scene = runScene();
    // This pad would claim too, but it never gets a began because the front pad claims and
    // swallows. Without a claim it hears no move or end either.
    addPad(scene, "back", 0, &log, true, false);
    addPad(scene, "front", 1, &log, true, true);
    input()->began(0, Vec2(5, 5));
    input()->moved(0, Vec2(6, 6));
    input()->ended(0, Vec2(6, 6));
    EXPECT_EQ(log, (std::vector<std::string>{"began front", "moved front", "ended front"}));
}

TEST_F(EngineTest, AClaimerBelowGetsItsEndWhenTheSwallowingLayerAboveIgnoredTheTouch) {
    std::vector<std::string> log;
    Scene* scene = runScene();
    addPad(scene, "button", 0, &log, true, false);
    addPad(scene, "shade", 5, &log, false, true);  // swallows, but did not claim
    input()->began(0, Vec2(5, 5));
    input()->moved(0, Vec2(7, 7));
    input()->ended(0, Vec2(7, 7));
    // Swallowing takes effect only for a listener that claimed. The shade returned false, so the
    // touch went on to the button, and the move and the end skip the shade altogether.
    EXPECT_EQ(log, (std::vector<std::string>{"began shade", "began button", "moved button", "ended button"}));
}

TEST_F(EngineTest, ListenersOfNodesOutsideTheRunningSceneHearNothing) {
    std::vector<std::string> log;
    Scene* scene = runScene();
    // Held by a reference of the test's own, since the node has no parent to own it until it is
    // added to the scene.
    RefPtr<Node> offstage(Node::create());
    Pad pad = addPad(offstage.get(), "offstage", 0, &log, true, false);
    input()->tap(Vec2(1, 1));
    EXPECT_TRUE(log.empty());
    scene->addChild(offstage.get());
    input()->tap(Vec2(1, 1));
    // A tap is a began followed by an ended, and this pad claims, so one tap that is heard adds
    // two lines.
    EXPECT_EQ(log.size(), 2u);
    // Pausing the node silences its listener even though it is still in the running scene, so the
    // count stays at two.
    pad.node->pause();
    input()->tap(Vec2(1, 1));
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(EngineTest, AHandlerMayRemoveItsOwnNodeAndOtherListeners) {
    std::vector<std::string> log;
    Scene* scene = runScene();
    Pad back = addPad(scene, "back", 0, &log, false, false);
    Node* front = Node::create();
    scene->addChild(front, 1);
    auto* listener = TouchOneListener::create();
    listener->onTouchBegan = [&, front](Touch*, Event*) {
        log.push_back("front removes itself");
        front->removeFromParent();          // its last owner lets go inside the handler
        front->setName("still alive here");  // kept alive until the handler returns
        // The back pad was next in line for this same touch. Removing its listener here keeps it
        // from being asked, which is why the log holds a single line.
        dispatcher()->removeListener(back.listener);
        return false;
    };
    dispatcher()->addListenerWithSceneGraphPriority(listener, front);
    input()->tap(Vec2(1, 1));
    EXPECT_EQ(log, (std::vector<std::string>{"front removes itself"}));
    // The tree and the listener count are read after a full frame, so removals made during the
    // dispatch have been settled by then.
    frames(1);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_EQ(dispatcher()->countListenersForTarget(back.node), 0u);
}

TEST_F(EngineTest, AClaimedTouchWhoseNodeIsDestroyedEndsQuietly) {
    std::vector<std::string> log;
    Scene* scene = runScene();
    Pad pad = addPad(scene, "pad", 0, &log, true, false);
    input()->began(0, Vec2(1, 1));
    pad.node->removeFromParent();
    frames(1);  // the node is gone now
    // The pad had claimed this finger, so the end would normally go to it. The dispatcher must
    // cope with a claimer that no longer exists and call nothing.
    input()->ended(0, Vec2(1, 1));
    EXPECT_EQ(log, (std::vector<std::string>{"began pad"}));
}

TEST_F(EngineTest, AllAtOnceListenersGetWhatWasNotSwallowed) {
    std::vector<std::string> log;
    Scene* scene = runScene();
    Node* board = Node::create();
    scene->addChild(board);
    auto* all = TouchAllListener::create();
    all->onTouchesBegan = [&](const std::vector<Touch*>& touches, Event*) {
        log.push_back("board began " + std::to_string(touches.size()));
    };
    all->onTouchesEnded = [&](const std::vector<Touch*>&, Event*) { log.push_back("board ended"); };
    dispatcher()->addListenerWithSceneGraphPriority(all, board);
    input()->tap(Vec2(3, 3));
    addPad(scene, "popup", 10, &log, true, true);
    input()->tap(Vec2(3, 3));
    // The board hears only the first tap. The popup claims and swallows the second, so that touch
    // never reaches the board and its end is not reported there either.
    EXPECT_EQ(log, (std::vector<std::string>{"board began 1", "board ended", "began popup", "ended popup"}));
}

TEST_F(EngineTest, StopPropagationEndsTheDispatch) {
    std::vector<std::string> log;
    Scene* scene = runScene();
    addPad(scene, "back", 0, &log, false, false);
    Pad front = addPad(scene, "front", 1, &log, false, false);
    // Replaces the handler set by addPad, so "began front" is not logged. It returns false, which
    // shows that stopping the event works without a claim or swallowing.
    front.listener->onTouchBegan = [&](Touch*, Event* e) {
        log.push_back("front stops");
        e->stopPropagation();
        return false;
    };
    input()->tap(Vec2(1, 1));
    EXPECT_EQ(log, (std::vector<std::string>{"front stops"}));
}

TEST_F(EngineTest, TouchesCarryTheirPath) {
    Scene* scene = runScene();
    Node* node = Node::create();
    scene->addChild(node);
    std::vector<Vec2> deltas;
    Vec2 start;
    auto* l = TouchOneListener::create();
    // The touch has to be claimed here, or the moved handler below would never run.
    l->onTouchBegan = [](Touch*, Event*) { return true; };
    l->onTouchMoved = [&](Touch* t, Event*) {
        deltas.push_back(t->getDelta());
        start = t->getStartLocation();
    };
    dispatcher()->addListenerWithSceneGraphPriority(l, node);
    input()->began(0, Vec2(10, 10));
    input()->moved(0, Vec2(15, 10));
    input()->moved(0, Vec2(15, 30));
    // Each delta is measured from the previous point, not from the start: (10,10) to (15,10) gives
    // (5,0), then (15,10) to (15,30) gives (0,20). The start location stays at (10,10) throughout.
    EXPECT_EQ(deltas, (std::vector<Vec2>{{5, 0}, {0, 20}}));
    EXPECT_EQ(start, Vec2(10, 10));
    input()->moved(7, Vec2(1, 1));  // a finger that never came down is ignored
    EXPECT_EQ(deltas.size(), 2u);
}

TEST_F(EngineTest, CustomEventsReachListenersWithTheirData) {
    Scene* scene = runScene();
    std::vector<std::string> log;
    int payload = 42;
    dispatcher()->addCustomListener("update_paint", [&](CustomEvent* e) {
        // The user data is an untyped pointer to the sender's own variable, so sender and listener
        // have to agree on its type, and the variable must live through the dispatch.
        log.push_back("app " + std::to_string(*static_cast<int*>(e->getUserData())));
    });
    Node* panel = Node::create();
    scene->addChild(panel);
    auto* bound = CustomListener::create("update_paint", [&](CustomEvent*) { log.push_back("panel"); });
    dispatcher()->addListenerWithSceneGraphPriority(bound, panel);
    dispatcher()->dispatchCustomEvent("update_paint", &payload);
    dispatcher()->dispatchCustomEvent("something_else");
    // The panel comes first although it was added second: listeners tied to a node are called
    // before those added by name alone. The event with another name adds nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"panel", "app 42"}));

    log.clear();
    // Even without cleanup, a node outside the running scene does not hear events, so only the app
    // listener answers.
    panel->removeFromParentAndCleanup(false);
    dispatcher()->dispatchCustomEvent("update_paint", &payload);
    EXPECT_EQ(log, (std::vector<std::string>{"app 42"}));
    dispatcher()->removeCustomListeners("update_paint");
    dispatcher()->dispatchCustomEvent("update_paint", &payload);
    // Removing by name drops the app listener too, so the size is still one from the dispatch
    // before.
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(EngineTest, ListenersAddedOrRemovedDuringADispatchWaitForTheNextOne) {
    std::vector<std::string> log;
    // Captured by reference before it has a value. The first handler therefore sees whatever it
    // holds at dispatch time, and the null check covers the time when there is nothing to remove.
    CustomListener* second = nullptr;
    dispatcher()->addCustomListener("ping", [&](CustomEvent*) {
        log.push_back("first");
        if (second) dispatcher()->removeListener(second);
        dispatcher()->addCustomListener("ping", [&](CustomEvent*) { log.push_back("added"); });
    });
    second = dispatcher()->addCustomListener("ping", [&](CustomEvent*) { log.push_back("second"); });
    dispatcher()->dispatchCustomEvent("ping");
    // A removal counts at once, so the second listener is skipped although its turn had not come.
    // An addition does not, so the new listener stays silent in this round.
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    // Cleared so that the first handler does not try to remove the same listener again through an
    // old pointer.
    second = nullptr;
    dispatcher()->dispatchCustomEvent("ping");
    // The second round calls the first handler and the listener added in round one. The first
    // handler adds yet another during this round, but that one has to wait, so "added" appears
    // once.
    EXPECT_EQ(log, (std::vector<std::string>{"first", "first", "added"}));
}

TEST_F(EngineTest, RemovingListenersOfASubtree) {
    Scene* scene = runScene();
    Node* popup = Node::create();
    Node* button = Node::create();
    scene->addChild(popup);
    popup->addChild(button);
    dispatcher()->addListenerWithSceneGraphPriority(TouchOneListener::create(), popup);
    dispatcher()->addListenerWithSceneGraphPriority(TouchOneListener::create(), button);
    // The flag extends the removal to the nodes below, which is why the button's listener goes as
    // well.
    dispatcher()->removeListenersForTarget(popup, true);
    EXPECT_EQ(dispatcher()->countListenersForTarget(popup), 0u);
    EXPECT_EQ(dispatcher()->countListenersForTarget(button), 0u);
}

TEST_F(EngineTest, TheBackKeyReachesKeyboardListeners) {
    Scene* scene = runScene();
    std::vector<int> released;
    auto* keys = KeyboardListener::create();
    keys->onKeyReleased = [&](KeyCode code, Event*) { released.push_back(int(code)); };
    dispatcher()->addListenerWithSceneGraphPriority(keys, scene);
    input()->keyPressed(KeyCode::Back);
    input()->keyReleased(KeyCode::Back);
    // Only the release handler is set, so the press leaves no entry. Comparing integers also fixes
    // the numeric value of the back key at 6.
    EXPECT_EQ(released, std::vector<int>{6});
}

TEST_F(EngineTest, AnEndedTouchIsNoLongerClaimedByAnyListener) {
    // The button in front claims without swallowing and the list behind claims too; whatever the
    // front does during the touch, nothing behind may go on believing it holds the finger, or a
    // later touch that happens to reuse its memory reaches a listener that never claimed it.
    struct Case {
        const char* name;
        // Runs inside the front listener's move handler, so the change happens while the
        // dispatcher is still passing that move along.
        std::function<void(TouchOneListener* front, TouchOneListener* back)> duringMove;
        // When set, the front listener stops the event in its end handler, so the list behind does
        // not get the end in the normal way.
        bool frontStopsTheEnd;
    } cases[] = {
        {"the front stops the end", [](TouchOneListener*, TouchOneListener*) {}, true},
        {"the front starts swallowing",
         [](TouchOneListener* front, TouchOneListener*) { front->setSwallowTouches(true); }, false},
        {"the back is removed",
         [](TouchOneListener*, TouchOneListener* back) { dispatcher()->removeListener(back); }, false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> log;
        const ListUnderButton pads = listUnderButton(&log);
        const Pad back = pads.list;
        const Pad front = pads.button;
        RefPtr<Touch> finger;
        front.listener->onTouchBegan = [&](Touch* touch, Event*) {
            finger = touch;  // kept alive past its end so its claims can be asked about
            return true;
        };
        front.listener->onTouchMoved = [&](Touch*, Event*) { c.duringMove(front.listener, back.listener); };
        front.listener->onTouchEnded = [&](Touch*, Event* event) {
            if (c.frontStopsTheEnd) event->stopPropagation();
        };
        input()->began(0, Vec2(5, 5));
        input()->moved(0, Vec2(6, 6));
        input()->ended(0, Vec2(6, 6));
        // The lines below ask about this very touch, so the case stops here if the began handler
        // never stored it.
        ASSERT_TRUE(finger) << c.name;
        EXPECT_FALSE(front.listener->hasClaimed(finger.get())) << c.name;
        EXPECT_FALSE(back.listener->hasClaimed(finger.get())) << c.name;
    }
}

TEST_F(EngineTest, AClaimerPassedOverAtATouchsEndHearsItCancelled) {
    // Two claimers of one finger: when the front one keeps the end to itself, the one behind must
    // still learn that the finger is gone, as a cancel and not as its own end.
    struct Case {
        // The two flags are alternative ways for the front listener to hold back the ending, and
        // the expected log differs only in its last two lines. The last case sets neither and
        // shows the normal path, where the list gets its own end.
        const char* name;
        TouchEvent::Phase ending;
        bool frontStops;
        bool frontSwallowsLate;
        std::vector<std::string> log;
    } cases[] = {
        {"the front stops the end", TouchEvent::Phase::Ended, true, false,
         {"began button", "began list", "ended button", "cancelled list"}},
        {"the front swallows the end", TouchEvent::Phase::Ended, false, true,
         {"began button", "began list", "ended button", "cancelled list"}},
        {"the front stops a cancel", TouchEvent::Phase::Cancelled, true, false,
         {"began button", "began list", "cancelled button", "cancelled list"}},
        {"nothing kept back", TouchEvent::Phase::Ended, false, false,
         {"began button", "began list", "ended button", "ended list"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> log;
        const ListUnderButton pads = listUnderButton(&log);
        const Pad back = pads.list;
        const Pad front = pads.button;
        back.listener->onTouchCancelled = [&](Touch*, Event* event) {
            log.push_back("cancelled list");
            // The list must see the cancelled phase on the event as well, even when the finger
            // itself was lifted and the button heard an end.
            EXPECT_EQ(static_cast<TouchEvent*>(event)->getPhase(), TouchEvent::Phase::Cancelled) << c.name;
        };
        auto keepBack = [&](Event* event) {
            if (c.frontStops) event->stopPropagation();
            // Swallowing is switched on inside the ending handler itself, after the list has
            // already claimed, and it still counts for the ending being dispatched.
            if (c.frontSwallowsLate) front.listener->setSwallowTouches(true);
        };
        // Takes the place of the handler from addPad, so it writes the same line itself before
        // holding the event back.
        front.listener->onTouchEnded = [&](Touch*, Event* event) {
            log.push_back("ended button");
            keepBack(event);
        };
        front.listener->onTouchCancelled = [&](Touch*, Event* event) {
            log.push_back("cancelled button");
            keepBack(event);
        };
        input()->began(0, Vec2(5, 5));
        if (c.ending == TouchEvent::Phase::Ended)
            input()->ended(0, Vec2(5, 5));
        else
            input()->cancelled(0, Vec2(5, 5));
        EXPECT_EQ(log, c.log) << c.name;
    }
}
