/*
 * Runs actions on a node in a live scene and checks where they leave it, stepping time by hand so
 * that results do not depend on the real clock. The tests cover timing across frames, the exact
 * end values of actions, easing curves, combining and reversing actions, and stopping or removing
 * a node from inside its own action. Their frame counts take a frame as 1/60 s, so 30 frames make
 * half a second.
 */
#include <vector>

#include "EngineTestSupport.h"

using namespace loom;

class ActionTest : public EngineTest {
protected:
    // The base set-up comes first, since the scene the node is added to depends on it. The node
    // has to be in the running scene for its actions to advance with the frames.
    void SetUp() override {
        EngineTest::SetUp();
        node = Node::create();
        runScene()->addChild(node.get());
    }
    // Holds its own reference, so the tests can still query the node whatever happens to the
    // scene.
    RefPtr<Node> node;
};

TEST_F(ActionTest, ACallAfterADelayRunsOnTheFrameItsTimeIsReached) {
    int frame = 0, calledAt = -1;
    // The call captures the loop counter by reference and so records the frame in which it ran.
    node->runAction(Sequence::create(Delay::create(0.15f), Call::create([&] { calledAt = frame; })));
    for (frame = 1; frame <= 12; ++frame) director()->mainLoop(1.0 / 60);
    EXPECT_EQ(calledAt, 9);  // 9 × 1/60 s = 0.15 s
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, SequencesHandTheRestOfAFrameToTheNextAction) {
    node->runAction(Sequence::create(MoveBy::create(0.1f, Vec2(100, 0)), MoveBy::create(0.1f, Vec2(0, 100))));
    // One step of 0.15 s finishes the first move in 0.1 s, and the remaining 0.05 s takes the
    // second halfway, to 50. If the remainder were dropped, y would still be 0.
    director()->mainLoop(0.15);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 50, 1e-3);
    director()->mainLoop(0.05);
    EXPECT_NEAR(node->getPositionY(), 100, 1e-3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, IntervalActionsReachExactlyTheirEnd) {
    struct Case {
        const char* name;
        RefPtr<FiniteTimeAction> action;  // built up front, so kept past the frames that drain the pool
        std::function<bool(Node*)> atEnd;
    };
    Node* n = node.get();
    std::vector<Case> cases;
    cases.push_back({"moveTo", MoveTo::create(0.5f, Vec2(30, 40)), [](Node* t) { return t->getPosition() == Vec2(30, 40); }});
    cases.push_back({"scaleTo", ScaleTo::create(0.3f, 2, 3), [](Node* t) { return t->getScaleX() == 2 && t->getScaleY() == 3; }});
    cases.push_back({"scaleBy", ScaleBy::create(0.3f, 0.5f), [](Node* t) { return t->getScaleX() == 0.5f; }});
    cases.push_back({"rotateBy", RotateBy::create(0.2f, 90), [](Node* t) { return t->getRotation() == 90; }});
    cases.push_back({"fadeOut", FadeOut::create(0.2f), [](Node* t) { return t->getOpacity() == 0; }});
    cases.push_back({"fadeTo", FadeTo::create(0.2f, 180), [](Node* t) { return t->getOpacity() == 180; }});
    cases.push_back({"tintTo", TintTo::create(0.2f, Rgb8(10, 20, 30)), [](Node* t) { return t->getColor() == Rgb8(10, 20, 30); }});
    cases.push_back({"hide", Hide::create(), [](Node* t) { return !t->isVisible(); }});
    cases.push_back({"place", Place::create(Vec2(5, 6)), [](Node* t) { return t->getPosition() == Vec2(5, 6); }});
    BezierConfig bezier{{10, 50}, {40, 50}, {60, 0}};
    // The end of a curve is computed from its control points, so this is compared with a
    // tolerance, unlike the plain moves above.
    cases.push_back({"bezierTo", BezierTo::create(0.5f, bezier), [](Node* t) { return t->getPosition().fuzzyEquals(Vec2(60, 0)); }});
    for (Case& c : cases) {
        // The cases share one node, so whatever an earlier action changed is reset; otherwise a
        // hidden or faded node could satisfy a later check by itself.
        n->setPosition(0, 0);
        n->setScale(1);
        n->setRotation(0);
        n->setOpacity(255);
        n->setColor(Rgb8::white());
        n->setVisible(true);
        n->runAction(c.action.get());
        // One second, twice the longest duration in the list, so an action that failed to finish
        // would show up in the running count.
        frames(60);
        EXPECT_TRUE(c.atEnd(n)) << c.name;
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u) << c.name;
    }
}

TEST_F(ActionTest, EasesStartAtZeroEndAtOneAndBackOutOvershoots) {
    struct Case {
        const char* name;
        std::function<float(float)> curve;
    } cases[] = {{"backIn", ease::backIn},       {"backOut", ease::backOut},
                 {"backInOut", ease::backInOut}, {"sineIn", ease::sineIn},
                 {"sineOut", ease::sineOut},     {"sineInOut", ease::sineInOut},
                 {"in2", [](float t) { return ease::in(t, 2); }},
                 {"out2", [](float t) { return ease::out(t, 2); }},
                 {"inOut3", [](float t) { return ease::inOut(t, 3); }}};
    for (const Case& c : cases) {
        EXPECT_NEAR(c.curve(0), 0, 1e-6) << c.name;
        EXPECT_NEAR(c.curve(1), 1, 1e-6) << c.name;
    }
    float peak = 0;
    // Samples the curve at 101 points, as the overshoot lies somewhere inside the range and not at
    // either end.
    for (int i = 0; i <= 100; ++i) peak = std::max(peak, ease::backOut(i / 100.0f));
    EXPECT_GT(peak, 1.05f);
    EXPECT_LT(ease::backIn(0.2f), 0);
}

TEST_F(ActionTest, EasedMoveEndsExactlyAtItsTarget) {
    node->runAction(easeBackOut(MoveTo::create(0.5f, Vec2(15, 0))));
    // Halfway through the 0.5 s the eased position is already beyond 15; the second half brings it
    // back.
    frames(15);
    EXPECT_GT(node->getPositionX(), 15);  // overshoot on the way
    frames(15);
    EXPECT_FLOAT_EQ(node->getPositionX(), 15);
}

TEST_F(ActionTest, AnEasedFadeOrTintPastItsEndHoldsAtTheChannelLimit) {
    // Back eases overshoot below 0 and above 1; a channel driven past 0 or 255 stays there
    // instead of wrapping round to the other end.
    struct Case {
        const char* name;
        // A function rather than a ready action: each one is made just before it runs, so it need
        // not outlive the frames of earlier cases, which drain the pool.
        std::function<ActionInterval*()> make;
        std::function<int(Node*)> channel;
        int from, to;
    } cases[] = {
        {"fade in, back in", [] { return easeBackIn(FadeIn::create(0.5f)); },
         [](Node* n) { return int(n->getOpacity()); }, 0, 255},
        {"fade out, back out", [] { return easeBackOut(FadeOut::create(0.5f)); },
         [](Node* n) { return int(n->getOpacity()); }, 255, 0},
        {"tint to black, back out", [] { return easeBackOut(TintTo::create(0.5f, Rgb8::black())); },
         [](Node* n) { return int(n->getColor().g); }, 255, 0},
        {"tint to white, back in out", [] { return easeBackInOut(TintTo::create(0.5f, Rgb8::white())); },
         [](Node* n) { return int(n->getColor().b); }, 0, 255},
    };
    for (const Case& c : cases) {
        // Opacity and colour both start at the case's own value, since the channel under test may
        // be either.
        node->setOpacity(uint8_t(c.from));
        node->setColor(Rgb8(uint8_t(c.from), uint8_t(c.from), uint8_t(c.from)));
        node->runAction(c.make());
        int previous = c.from;
        // The actions last 30 frames; the extra five show that the final value holds after the
        // end.
        for (int frame = 0; frame < 35; ++frame) {
            frames(1);
            int now = c.channel(node.get());
            // Between 0 and 255 the only way is towards the target; a wrap jumps the other way.
            if (c.to > c.from) {
                EXPECT_GE(now, previous) << c.name << " frame " << frame;
            } else {
                EXPECT_LE(now, previous) << c.name << " frame " << frame;
            }
            previous = now;
        }
        EXPECT_EQ(previous, c.to) << c.name;
    }
}

TEST_F(ActionTest, SpawnRunsTogetherAndLastsAsLongAsTheLongest) {
    node->runAction(Spawn::create(MoveBy::create(0.5f, Vec2(60, 0)), FadeOut::create(0.25f)));
    // At 0.25 s the fade is complete while the move is half done, at 30 of 60.
    frames(15);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    frames(15);
    EXPECT_NEAR(node->getPositionX(), 60, 1e-3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RepeatAndRepeatForeverCountWholePasses) {
    int calls = 0;
    node->runAction(Repeat::create(Sequence::create(Delay::create(0.1f), Call::create([&] { ++calls; })), 3));
    // Three passes take 0.3 s; running for a full second shows that no fourth one follows.
    frames(60);
    EXPECT_EQ(calls, 3);

    int forever = 0;
    node->runAction(RepeatForever::create(Sequence::create(Delay::create(0.5f), Call::create([&] { ++forever; }))));
    // 300 frames are 5 s, which is ten passes of 0.5 s. The action does not end by itself, so it
    // still counts as running.
    frames(300);
    EXPECT_EQ(forever, 10);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTest, ReverseUndoesAMove) {
    auto* move = MoveBy::create(0.2f, Vec2(40, -20));
    // The reversed move goes by (-40, 20), so the pair returns to the start after 0.4 s, within
    // the 30 frames.
    node->runAction(Sequence::create(move, move->reverse()));
    frames(30);
    EXPECT_TRUE(node->getPosition().fuzzyEquals(Vec2(0, 0)));
}

TEST_F(ActionTest, PlayingBackwardsTwiceIsPlayingForwards) {
    struct Case {
        const char* name;
        std::function<FiniteTimeAction*()> make;
        // Halfway is 20 in either direction, so the end tells them apart: 40 forwards, 0
        // backwards.
        float halfwayX, endX;
    } cases[] = {
        {"forwards", [] { return MoveTo::create(0.2f, Vec2(40, 0)); }, 20, 40},
        {"backwards", [] { return ReverseTime::create(MoveTo::create(0.2f, Vec2(40, 0))); }, 20, 0},
        {"backwards, reversed",
         [] { return ReverseTime::create(MoveTo::create(0.2f, Vec2(40, 0)))->reverse(); }, 20, 40},
        {"reversed twice",
         [] { return ReverseTime::create(ReverseTime::create(MoveTo::create(0.2f, Vec2(40, 0)))); }, 20, 40},
    };
    for (const Case& c : cases) {
        // MoveTo sets out from wherever the node is, so each case needs the same start for its
        // halfway point to be 20.
        node->setPosition(0, 0);
        node->runAction(c.make());
        frames(6);
        EXPECT_NEAR(node->getPositionX(), c.halfwayX, 1e-3) << c.name;
        frames(6);
        EXPECT_NEAR(node->getPositionX(), c.endX, 1e-3) << c.name;
    }
}

TEST_F(ActionTest, BlinkTogglesAndRestoresVisibility) {
    node->runAction(Blink::create(1.0f, 5));
    int hiddenFrames = 0;
    // Stops a frame short of the 1 s blink, so that visibility is counted while it is still
    // running. Hidden for about half the time means around 30 of the 59 frames, and the bounds
    // leave room for rounding.
    for (int i = 0; i < 59; ++i) {
        frames(1);
        if (!node->isVisible()) ++hiddenFrames;
    }
    EXPECT_GT(hiddenFrames, 20);
    EXPECT_LT(hiddenFrames, 40);
    frames(2);
    EXPECT_TRUE(node->isVisible());
}

TEST_F(ActionTest, RemoveSelfInASequenceTakesTheNodeOutSafely) {
    int after = 0;
    Node* child = Node::create();
    node->addChild(child);
    // Removing the child from its parent stops its actions, including the sequence doing the
    // removing, so the call that follows must not run. The child pointer is not used after the
    // frames, as the parent may have held the last reference.
    child->runAction(Sequence::create(Delay::create(0.1f), RemoveSelf::create(), Call::create([&] { ++after; })));
    frames(10);
    EXPECT_EQ(node->getChildrenCount(), 0u);
    EXPECT_EQ(after, 0);  // cleanup stopped the rest of the sequence
}

TEST_F(ActionTest, StoppingByTagAndCountingActions) {
    auto* a = MoveBy::create(1, Vec2(10, 0));
    a->setTag(3);
    node->runAction(a);
    // Left untagged, so stopping tag 3 must leave this one running.
    node->runAction(FadeOut::create(1));
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    EXPECT_EQ(node->getActionByTag(3), a);
    node->stopActionByTag(3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    node->stopAllActions();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, AnActionStoppedFromItsOwnCallStaysSafe) {
    int calls = 0;
    // Declared before it is assigned because the lambda captures it by reference; by the time the
    // call runs it points to the sequence.
    Sequence* seq = nullptr;
    seq = Sequence::create(Call::create([&] {
                               ++calls;
                               // The sequence is in the middle of its own step here, so it and the
                               // running call must stay alive until control returns to them. The
                               // move after it must not start, hence x stays 0.
                               node->stopAction(seq);
                           }),
                           MoveBy::create(1, Vec2(100, 0)));
    node->runAction(seq);
    frames(30);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getPositionX(), 0);
}
