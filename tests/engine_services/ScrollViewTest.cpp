/*
 * Drives a scroll view through jumps, timed scrolls, drags, flings and bounces, and checks where
 * its container comes to rest and which events it raises. The fixture's listener appends each
 * event to events_, and tests clear that list just before the step whose events they count.
 * Touches go in through the director's touch input, and time moves on by frames, so a finger's
 * speed is its step per frame. A larger y moves the container up and shows more of its lower end.
 */
#include <algorithm>

#include "EngineTestSupport.h"

namespace {

using loom::ScrollView;
using loom::Size2;
using loom::Vec2;
using Event = ScrollView::EventType;

// A 300 x 300 view at (100, 100) of the running scene over a 300 x 1000 container: the container
// rests between y = -700 (top) and y = 0 (bottom).
class ScrollViewTest : public gktest::EngineTest {
protected:
    // The base class has to be set up first, because the scene and the view are built on what it
    // prepares.
    void SetUp() override {
        EngineTest::SetUp();
        scene_ = runScene();
        view_ = make(Size2(300, 300), ScrollView::Direction::Vertical, Size2(300, 1000));
    }

    // Makes a view whose events go to events_. The list is cleared last, so that whatever the
    // set-up itself raised is not counted by a test.
    ScrollView* make(const Size2& viewSize, ScrollView::Direction direction, const Size2& inner) {
        ScrollView* view = ScrollView::create(viewSize, direction);
        view->setPosition(100, 100);
        view->setInnerContainerSize(inner);
        view->addEventListener([this](ScrollView*, Event e) { events_.push_back(e); });
        scene_->addChild(view);
        events_.clear();
        return view;
    }

    float y() const { return view_->getInnerContainerPosition().y; }
    int count(Event e) const { return int(std::count(events_.begin(), events_.end(), e)); }

    loom::TouchInput* input() { return loom::Director::getInstance()->getTouchInput(); }

    // Finger down at `from`, then `steps` moves of `step`, one frame apart. Returns where it is.
    Vec2 drag(Vec2 from, Vec2 step, int steps) {
        input()->began(1, from);
        for (int i = 0; i < steps; ++i) {
            // The frame comes before each move and none follows the last one. A finger lifted
            // straight after drag is thus still in motion, and a step of 20 amounts to 1200 points
            // a second.
            frames(1);
            from += step;
            input()->moved(1, from);
        }
        return from;
    }
    // Lifts the finger after it rested, so no fling follows.
    void releaseAtRest(Vec2 at) {
        frames(10);
        input()->ended(1, at);
    }
    // Frames until the view is at rest (bounded).
    void settle() {
        // The bound of 600 frames, ten seconds, makes a view that never comes to rest fail a check
        // instead of hanging the run.
        for (int i = 0; i < 600 && view_->isAutoScrolling(); ++i) frames(1);
    }

    loom::Scene* scene_ = nullptr;
    ScrollView* view_ = nullptr;
    std::vector<Event> events_;
};

// The top is at 300 - 1000 = -700, the view's height less the container's, and counts as 0
// percent.
TEST_F(ScrollViewTest, ANewViewShowsTheTopOfItsContainer) {
    EXPECT_FLOAT_EQ(y(), -700);
    EXPECT_EQ(view_->getInnerContainerSize(), Size2(300, 1000));
    EXPECT_FLOAT_EQ(view_->getScrolledPercentVertical(), 0);
}

// Percentages run from the top down: y = -700 + 700 * percent / 100, so 50 gives -350. Values
// outside the range are brought back to the nearest end.
TEST_F(ScrollViewTest, JumpsMoveTheContainerAndAlwaysRaiseContainerMoved) {
    struct Case {
        const char* name;
        std::function<void(ScrollView*)> jump;
        float y;
    };
    // The order matters: "top again" jumps to where the row before it left the container, to show
    // that a jump raises its event even if nothing moves.
    const Case cases[] = {
        {"bottom", [](ScrollView* v) { v->jumpToBottom(); }, 0},
        {"top", [](ScrollView* v) { v->jumpToTop(); }, -700},
        {"top again", [](ScrollView* v) { v->jumpToTop(); }, -700},
        {"half way", [](ScrollView* v) { v->jumpToPercentVertical(50); }, -350},
        {"past the bottom", [](ScrollView* v) { v->jumpToPercentVertical(150); }, 0},
        {"before the top", [](ScrollView* v) { v->jumpToPercentVertical(-5); }, -700},
        {"position", [](ScrollView* v) { v->setInnerContainerPosition(Vec2(0, -100)); }, -100},
        {"position out of range", [](ScrollView* v) { v->setInnerContainerPosition(Vec2(0, 400)); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events_.clear();
        c.jump(view_);
        EXPECT_FLOAT_EQ(y(), c.y);
        EXPECT_EQ(events_, std::vector<Event>{Event::ContainerMoved});
    }
}

TEST_F(ScrollViewTest, TheContainerIsNeverSmallerThanTheViewAndKeepsItsPlaceOnLayout) {
    view_->jumpToPercentVertical(50);  // 350 points below the top
    events_.clear();
    // A resize keeps the distance from the top and not y itself: the new top is 300 - 1500 =
    // -1200, and 350 below it is -850.
    view_->setInnerContainerSize(Size2(300, 1500));
    EXPECT_FLOAT_EQ(y(), -850) << "still 350 below the top";
    EXPECT_EQ(count(Event::ContainerMoved), 1);

    // Both sides are raised to those of the view. With nothing left to scroll, top and bottom fall
    // together at y = 0.
    view_->setInnerContainerSize(Size2(100, 50));
    EXPECT_EQ(view_->getInnerContainerSize(), Size2(300, 300));
    EXPECT_FLOAT_EQ(y(), 0);

    // Enlarging the view enlarges a container that has become too small for it.
    view_->setContentSize(Size2(400, 500));
    EXPECT_EQ(view_->getInnerContainerSize(), Size2(400, 500));
    events_.clear();
    view_->setInnerContainerSize(Size2(400, 500));
    EXPECT_TRUE(events_.empty()) << "a layout that moves nothing raises nothing";
}

// 700 points in 60 frames is 175 for every 15 frames, without easing at either end. Each of the
// first 45 frames raises one ContainerMoved and one Scrolling; the end events wait for the last
// frame.
TEST_F(ScrollViewTest, APercentScrollMovesAtAConstantSpeedAndEndsOnce) {
    view_->scrollToPercentVertical(100, 1.0f);
    struct Step {
        int frames;
        float y;
    };
    for (const Step& s : {Step{15, -525}, Step{15, -350}, Step{15, -175}}) {
        frames(s.frames);
        EXPECT_NEAR(y(), s.y, 0.05f);
    }
    EXPECT_EQ(count(Event::ContainerMoved), 45);
    EXPECT_EQ(count(Event::Scrolling), 45);
    EXPECT_EQ(count(Event::AutoscrollEnded), 0);
    frames(15);
    EXPECT_FLOAT_EQ(y(), 0);
    EXPECT_EQ(count(Event::AutoscrollEnded), 1);
    EXPECT_EQ(count(Event::ScrollToBottom), 1);
    events_.clear();
    frames(30);
    EXPECT_TRUE(events_.empty());
    EXPECT_FALSE(view_->isAutoScrolling());
}

// With a time of 0 there is no automatic scroll to finish: the container goes to -700 + 175 = -525
// at once, and AutoscrollEnded is not raised.
TEST_F(ScrollViewTest, APercentScrollWithoutTimeJumps) {
    view_->scrollToPercentVertical(25, 0);
    EXPECT_FLOAT_EQ(y(), -525);
    EXPECT_EQ(events_, std::vector<Event>{Event::ContainerMoved});
}

TEST_F(ScrollViewTest, DraggingMovesTheContainerWithTheFinger) {
    // Five moves of 20 carry the container the full 100 points, from -700 to -600, so no part of
    // the drag is lost before scrolling starts.
    Vec2 at = drag(Vec2(250, 250), Vec2(0, 20), 5);
    EXPECT_FLOAT_EQ(y(), -600);
    EXPECT_TRUE(view_->isDragging());
    EXPECT_EQ(count(Event::ScrollingBegan), 1);
    EXPECT_EQ(count(Event::Scrolling), 5);
    EXPECT_EQ(count(Event::ContainerMoved), 5);
    releaseAtRest(at);
    EXPECT_EQ(count(Event::ScrollingEnded), 1);
    EXPECT_FALSE(view_->isAutoScrolling()) << "a finger that rested starts no fling";
    frames(30);
    EXPECT_FLOAT_EQ(y(), -600);
}

// From -665 the first move reaches -685 and the second is cut off at -700. The remaining three
// change nothing, and ScrollToTop must not be raised again for them.
TEST_F(ScrollViewTest, WithoutBounceADragStopsAtTheEnds) {
    view_->jumpToPercentVertical(5);  // 35 below the top
    events_.clear();
    Vec2 at = drag(Vec2(250, 250), Vec2(0, -20), 5);
    EXPECT_FLOAT_EQ(y(), -700);
    EXPECT_EQ(count(Event::ScrollToTop), 1);
    releaseAtRest(at);
    frames(30);
    EXPECT_FLOAT_EQ(y(), -700);
    EXPECT_EQ(count(Event::BounceTop), 0);

    view_->jumpToBottom();
    at = drag(Vec2(250, 250), Vec2(0, 20), 5);
    EXPECT_FLOAT_EQ(y(), 0);
    releaseAtRest(at);
}

TEST_F(ScrollViewTest, WithBounceADragPastAnEndSpringsBack) {
    view_->setBounceEnabled(true);
    struct Case {
        const char* name;
        std::function<void(ScrollView*)> start;
        Vec2 step;
        float pulled;  // where the drag leaves the container
        float rest;
        Event bounce;
    };
    // Past an end the container follows at half the finger's speed: 100 points of drag pull it out
    // by 50. Starting 35 inside, 65 points are left over and pull it 32.5 past the top. The last
    // row drags 1000 points and is held at 150 beyond the end.
    const Case cases[] = {
        {"past the top", [](ScrollView* v) { v->jumpToTop(); }, Vec2(0, -20), -750, -700, Event::BounceTop},
        {"past the bottom", [](ScrollView* v) { v->jumpToBottom(); }, Vec2(0, 20), 50, 0,
         Event::BounceBottom},
        {"from inside past the top", [](ScrollView* v) { v->jumpToPercentVertical(5); }, Vec2(0, -20),
         -732.5f, -700, Event::BounceTop},
        {"held at the pull limit", [](ScrollView* v) { v->jumpToTop(); }, Vec2(0, -200), -850, -700,
         Event::BounceTop},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.start(view_);
        events_.clear();
        Vec2 at = drag(Vec2(250, 250), c.step, 5);
        EXPECT_FLOAT_EQ(y(), c.pulled);
        releaseAtRest(at);
        // The bounce is announced when the finger lifts, before the spring back has run a single
        // frame; AutoscrollEnded follows once the container is at rest.
        EXPECT_EQ(count(c.bounce), 1);
        settle();
        EXPECT_FLOAT_EQ(y(), c.rest);
        EXPECT_EQ(count(Event::AutoscrollEnded), 1);
        EXPECT_GT(count(Event::ContainerMoved), 5) << "the spring back moves it frame by frame";
    }
}

// The drag takes the container from -350 to -300 at 10 points a frame, and the finger lifts
// without resting. The fling must carry it at least 100 points further but die out before the
// bottom.
TEST_F(ScrollViewTest, AQuickReleaseFlingsTheContainerOn) {
    view_->jumpToPercentVertical(50);
    Vec2 at = drag(Vec2(250, 150), Vec2(0, 10), 5);
    float released = y();
    EXPECT_FLOAT_EQ(released, -300);
    input()->ended(1, at);
    EXPECT_TRUE(view_->isAutoScrolling());
    events_.clear();
    settle();
    EXPECT_GT(y(), released + 100) << "it coasted on after the finger left";
    EXPECT_LT(y(), 0);
    EXPECT_EQ(count(Event::AutoscrollEnded), 1);
    EXPECT_GT(count(Event::ContainerMoved), 10);
}

TEST_F(ScrollViewTest, AFlingStopsAtTheEndOrBouncesThere) {
    struct Case {
        bool bounce;
        int bounces;
    };
    for (const Case& c : {Case{false, 0}, Case{true, 1}}) {
        SCOPED_TRACE(c.bounce);
        view_->setBounceEnabled(c.bounce);
        view_->jumpToPercentVertical(80);
        events_.clear();
        // 80 percent is y = -140, and the drag adds 120, which leaves the container at -20. The
        // bottom is therefore reached by the fling and not by the finger.
        Vec2 at = drag(Vec2(250, 150), Vec2(0, 40), 3);
        input()->ended(1, at);
        settle();
        EXPECT_FLOAT_EQ(y(), 0);
        // With bounce the container passes the bottom and comes back, yet this event and
        // AutoscrollEnded are still raised once each, as they are without bounce.
        EXPECT_EQ(count(Event::ScrollToBottom), 1);
        EXPECT_EQ(count(Event::BounceBottom), c.bounces);
        EXPECT_EQ(count(Event::AutoscrollEnded), 1);
    }
}

// The touch lands halfway through a scroll of one second. The container stays where it was caught,
// and AutoscrollEnded is not raised, since the scroll was broken off and did not finish.
TEST_F(ScrollViewTest, ATouchStopsAnAutomaticScroll) {
    view_->scrollToPercentVertical(100, 1.0f);
    frames(30);
    input()->began(1, Vec2(250, 250));
    float held = y();
    frames(60);
    EXPECT_FLOAT_EQ(y(), held);
    EXPECT_EQ(count(Event::AutoscrollEnded), 0);
    input()->ended(1, Vec2(250, 250));
}

TEST_F(ScrollViewTest, TouchesOutsideTheViewOrOnAHiddenViewAreLeftAlone) {
    // The view covers x from 100 to 400, so a finger at x = 50 misses it. The second drag would
    // hit, but by then the view is hidden.
    Vec2 at = drag(Vec2(50, 250), Vec2(0, 20), 3);
    input()->ended(1, at);
    view_->setVisible(false);
    at = drag(Vec2(250, 250), Vec2(0, 20), 3);
    input()->ended(1, at);
    EXPECT_FLOAT_EQ(y(), -700);
    EXPECT_TRUE(events_.empty());
}

TEST_F(ScrollViewTest, AHorizontalViewScrollsAlongX) {
    // The scene may have held the last reference to the old view, so view_ is given the new one
    // before anything else uses it.
    view_->removeFromParent();
    view_ = make(Size2(300, 200), ScrollView::Direction::Horizontal, Size2(1000, 200));
    auto x = [this] { return view_->getInnerContainerPosition().x; };
    EXPECT_FLOAT_EQ(x(), 0) << "starts at the left";
    // Each step also has 5 points of height, 25 in all, which a horizontal view must ignore.
    Vec2 at = drag(Vec2(250, 200), Vec2(-20, 5), 5);
    EXPECT_FLOAT_EQ(x(), -100);
    EXPECT_FLOAT_EQ(view_->getInnerContainerPosition().y, 0) << "only along its direction";
    releaseAtRest(at);

    view_->jumpToRight();
    EXPECT_FLOAT_EQ(x(), -700);
    // Sideways, 0 percent is the left end at x = 0 and 100 percent is x = -700, so x falls as the
    // percentage grows, the reverse of y.
    view_->jumpToPercentHorizontal(50);
    EXPECT_FLOAT_EQ(x(), -350);
    EXPECT_FLOAT_EQ(view_->getScrolledPercentHorizontal(), 50);
    events_.clear();
    view_->scrollToPercentHorizontal(0, 0.5f);
    frames(30);
    EXPECT_FLOAT_EQ(x(), 0);
    EXPECT_EQ(count(Event::ScrollToLeft), 1);
    EXPECT_EQ(count(Event::AutoscrollEnded), 1);
}

// Adding, finding, counting and removing children all pass through the view to its inner
// container, so callers need not know that it exists.
TEST_F(ScrollViewTest, ChildrenGoIntoTheContainer) {
    loom::Node* row = loom::Node::create();
    view_->addChild(row, 1, 5);
    loom::Node* named = loom::Node::create();
    view_->addChild(named, 0, "header");
    EXPECT_EQ(row->getParent(), view_->getInnerContainer());
    EXPECT_EQ(view_->getChildByTag(5), row);
    EXPECT_EQ(view_->getChildByName("header"), named);
    EXPECT_EQ(view_->getChildrenCount(), 2u);
    EXPECT_TRUE(row->isRunning());
    view_->jumpToBottom();
    // At the bottom the container's origin lies on the view's, so a row at (0, 0) appears at the
    // view's position (100, 100).
    EXPECT_EQ(row->convertToWorldSpace(Vec2()), Vec2(100, 100));

    view_->removeChildByTag(5);
    EXPECT_EQ(view_->getChildByTag(5), nullptr);
    // Removes what the container holds but not the container, without which the view could take no
    // more children.
    view_->removeAllChildren();
    EXPECT_EQ(view_->getChildrenCount(), 0u);
    ASSERT_NE(view_->getInnerContainer(), nullptr);
    EXPECT_EQ(view_->getInnerContainer()->getParent(), view_);
}

// The listener takes the view off the scene from inside the view's own event, so the view must
// cope with leaving in the middle of an update.
TEST_F(ScrollViewTest, AListenerMayRemoveTheViewWhileItScrolls) {
    // Without this reference, removeFromParent in the listener could free the view while it is
    // still raising the event.
    loom::RefPtr<ScrollView> keep = view_;
    int heard = 0;
    int id = view_->addEventListener([&heard](ScrollView* v, Event e) {
        if (e != Event::ContainerMoved) return;
        ++heard;
        v->removeFromParent();
    });
    view_->scrollToPercentVertical(100, 1.0f);
    frames(10);
    // Ten frames ran but only the first moved the container: its event removed the view, and a
    // view outside the scene gets no more time.
    EXPECT_EQ(heard, 1) << "off the running scene its clock stops";
    // Removes just the listener with this id. The fixture's own still hears the jump, which works
    // off the scene as well, while heard stays at 1.
    view_->removeEventListener(id);
    events_.clear();
    view_->jumpToTop();
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(events_, std::vector<Event>{Event::ContainerMoved});
}

}  // namespace
