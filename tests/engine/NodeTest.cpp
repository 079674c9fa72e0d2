/*
 * Covers the node tree: child order, lookup, lifecycle hooks, coordinate conversion, inherited
 * opacity and colour, and how actions and schedules follow a node in and out of the running scene.
 * Nodes come from create without an owner, so a test either adds them to a parent or holds them in
 * a RefPtr when they must outlast removal or a frame. Hooks, ticks and actions need a running
 * scene, while ordering, lookup and colour tests work on loose nodes.
 */
#include <string>
#include <vector>

#include "EngineTestSupport.h"

using namespace loom;

namespace {
// Records lifecycle hooks into a shared log.
class HookNode : public Node {
public:
    static HookNode* create(std::vector<std::string>* log, const std::string& name) {
        auto* n = createAutoreleased<HookNode>();
        n->log_ = log;
        n->setName(name);
        return n;
    }
    void onEnter() override {
        // Logged before the base class passes the call on to the children, so a parent's line
        // comes ahead of theirs. The other two hooks keep the same order.
        log_->push_back("enter " + getName());
        Node::onEnter();
    }
    void onEnterTransitionFinished() override {
        log_->push_back("ready " + getName());
        Node::onEnterTransitionFinished();
    }
    void onExit() override {
        log_->push_back("exit " + getName());
        Node::onExit();
    }

private:
    std::vector<std::string>* log_ = nullptr;
};

std::vector<std::string> childNames(const Node* parent) {
    std::vector<std::string> names;
    for (const Node* c : parent->getChildren()) names.push_back(c->getName());
    return names;
}
}  // namespace

TEST_F(EngineTest, ChildrenSortByZOrderAndKeepArrivalOrderForTies) {
    RefPtr<Node> parent(Node::create());
    struct Add {
        const char* name;
        int z;
    } adds[] = {{"a", 0}, {"b", -1}, {"c", 0}, {"d", 5}, {"e", -1}, {"f", 0}};
    for (const auto& add : adds) {
        Node* n = Node::create();
        n->setName(add.name);
        parent->addChild(n, add.z);
    }
    // Sorted by z, with ties in the order of adding: b and e at -1, then a, c and f at 0, then d
    // at 5.
    EXPECT_EQ(childNames(parent.get()), (std::vector<std::string>{"b", "e", "a", "c", "f", "d"}));
    parent->getChildByName("a")->setLocalZOrder(0);  // reordering to the same z moves it last among equals
    EXPECT_EQ(childNames(parent.get()), (std::vector<std::string>{"b", "e", "c", "f", "a", "d"}));
    parent->reorderChild(parent->getChildByName("d"), -2);
    EXPECT_EQ(childNames(parent.get()).front(), "d");
}

TEST_F(EngineTest, FindsChildrenByTagAndName) {
    RefPtr<Node> parent(Node::create());
    Node* tagged = Node::create();
    parent->addChild(tagged, 0, 10);
    Node* named = Node::create();
    parent->addChild(named, 0, "list");
    EXPECT_EQ(parent->getChildByTag(10), tagged);
    EXPECT_EQ(parent->getChildByName("list"), named);
    EXPECT_EQ(parent->getChildByTag(11), nullptr);
    EXPECT_EQ(parent->getChildByName("nope"), nullptr);
    parent->removeChildByTag(10);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
}

TEST_F(EngineTest, RefusesToAddANodeTwiceOrIntoItself) {
    RefPtr<Node> a(Node::create()), b(Node::create());
    a->addChild(b.get());
    // The second call must leave the tree as it is, so the count stays at one.
    a->addChild(b.get());
    EXPECT_EQ(a->getChildrenCount(), 1u);
    b->addChild(a.get());  // would make a cycle
    EXPECT_EQ(b->getChildrenCount(), 0u);
    a->addChild(a.get());
    EXPECT_EQ(a->getChildrenCount(), 1u);
}

TEST_F(EngineTest, EnterAndExitHooksReachChildrenAddedToARunningParent) {
    std::vector<std::string> log;
    Scene* scene = runScene();
    HookNode* parent = HookNode::create(&log, "parent");
    // The parent is not running yet, so this child logs nothing now and enters together with the
    // parent. The late child is added to a running parent and gets both hooks straight away.
    parent->addChild(HookNode::create(&log, "early"));
    scene->addChild(parent);
    parent->addChild(HookNode::create(&log, "late"));
    EXPECT_EQ(log, (std::vector<std::string>{"enter parent", "enter early", "ready parent", "ready early",
                                             "enter late", "ready late"}));
    EXPECT_TRUE(parent->getChildByName("late")->isRunning());
    log.clear();
    parent->removeFromParent();
    EXPECT_EQ(log, (std::vector<std::string>{"exit parent", "exit early", "exit late"}));
    EXPECT_FALSE(parent->isRunning());
}

TEST_F(EngineTest, AChildRemovedDuringItsOwnExitIsNotUsedAfterwards) {
    struct LeavesEarly : Node {
        void onExit() override {
            Node::onExit();
            // Takes itself out of the parent's child list while the parent is still walking that
            // list to send the exit, and may give up its last owner in doing so.
            removeFromParent();
        }
    };
    Scene* scene = runScene();
    RefPtr<Node> holder(Node::create());
    scene->addChild(holder.get());
    holder->addChild(createAutoreleased<LeavesEarly>());
    holder->addChild(Node::create());
    frames(1);
    scene->removeChild(holder.get());
    // Only the plain sibling is left. The holder can still be asked because the test keeps its own
    // reference to it.
    EXPECT_EQ(holder->getChildrenCount(), 1u);
}

TEST_F(EngineTest, ConvertsBetweenWorldAndNodeSpace) {
    Scene* scene = runScene();
    Node* parent = Node::create();
    parent->setPosition(100, 200);
    parent->setScale(2);
    scene->addChild(parent);
    Node* child = Node::create();
    child->setContentSize(Size2(50, 40));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    child->setPosition(10, 20);
    parent->addChild(child);

    struct Case {
        // The child's corner in its parent is position minus anchor times size: (10-25, 20-20) =
        // (-15,0). The parent doubles that and adds (100,200), so local (0,0) lands on world
        // (70,200). The anchor point (25,20) maps to (10,20) in the parent and (120,240) in the
        // world.
        Vec2 local;
        Vec2 world;
    } cases[] = {{{0, 0}, {100 + 2 * (10 - 25), 200 + 2 * (20 - 20)}},
                 {{25, 20}, {120, 240}},
                 {{50, 40}, {100 + 2 * 35, 200 + 2 * 40}}};
    for (const Case& c : cases) {
        EXPECT_TRUE(child->convertToWorldSpace(c.local).fuzzyEquals(c.world)) << c.local.x;
        EXPECT_TRUE(child->convertToNodeSpace(c.world).fuzzyEquals(c.local)) << c.local.x;
    }
    // The AR variants measure from the anchor point instead of the corner, so zero gives the
    // anchor's world position.
    EXPECT_TRUE(child->convertToWorldSpaceAR(Vec2()).fuzzyEquals(Vec2(120, 240)));
    EXPECT_TRUE(child->convertToNodeSpaceAR(Vec2(120, 240)).fuzzyEquals(Vec2()));
    Rect box = child->getBoundingBox();
    // The box is in the parent's space, so the parent's scale does not affect it: left edge 10-25
    // = -15, width still 50.
    EXPECT_FLOAT_EQ(box.getMinX(), -15);
    EXPECT_FLOAT_EQ(box.getMinY(), 0);
    EXPECT_FLOAT_EQ(box.size.width, 50);
}

TEST_F(EngineTest, RotationIsClockwiseInDegrees) {
    RefPtr<Node> node(Node::create());
    node->setRotation(90);
    Vec2 p = node->convertToWorldSpace(Vec2(10, 0));
    // With y pointing up, a quarter turn clockwise takes a point on the right to one straight
    // below.
    EXPECT_TRUE(p.fuzzyEquals(Vec2(0, -10), 1e-3f)) << p.x << "," << p.y;
}

TEST_F(EngineTest, ScenesArePlacedByTheirCornerWhateverTheAnchor) {
    Scene* scene = runScene();
    EXPECT_EQ(scene->getContentSize(), director()->getWinSize());
    EXPECT_TRUE(scene->convertToWorldSpace(Vec2(0, 0)).fuzzyEquals(Vec2(0, 0)));
}

TEST_F(EngineTest, OpacityAndColourCascadeOnlyWhereEnabled) {
    RefPtr<Node> parent(Node::create());
    Node* child = Node::create();
    Node* grandchild = Node::create();
    parent->addChild(child);
    child->addChild(grandchild);
    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 255);
    parent->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 255);  // the child does not pass it on
    child->setCascadeOpacityEnabled(true);
    child->setOpacity(128);
    // The displayed values multiply along the chain: the child shows 128*128/255, about 64, and
    // the fully opaque grandchild takes that over.
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);

    parent->setCascadeColorEnabled(true);
    parent->setColor(Rgb8(102, 102, 102));
    EXPECT_EQ(child->getDisplayedColor(), Rgb8(102, 102, 102));
    // Cascading changes only the displayed colour. The child's own colour keeps its value.
    EXPECT_EQ(child->getColor(), Rgb8::white());
}

TEST_F(EngineTest, ActuallyVisibleNeedsEveryAncestorVisible) {
    RefPtr<Node> root(Node::create());
    Node* mid = Node::create();
    Node* leaf = Node::create();
    root->addChild(mid);
    mid->addChild(leaf);
    EXPECT_TRUE(leaf->isActuallyVisible());
    mid->setVisible(false);
    EXPECT_FALSE(leaf->isActuallyVisible());
    EXPECT_TRUE(leaf->isVisible());
}

TEST_F(EngineTest, SchedulesAndActionsWaitUntilTheNodeRuns) {
    int ticks = 0;
    RefPtr<Node> node(Node::create());
    // An interval of zero means one call per frame, so ticks can be compared directly with the
    // number of frames.
    node->schedule([&](float) { ++ticks; }, 0, "tick");
    node->runAction(MoveBy::create(1, Vec2(60, 0)));
    frames(3);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(node->getPositionX(), 0);
    runScene()->addChild(node.get());
    frames(3);
    EXPECT_EQ(ticks, 3);
    // The move covers 60 units in one second, so three frames of 1/60 second give 3. The frames
    // run before the node was added count for nothing.
    EXPECT_NEAR(node->getPositionX(), 3, 1e-3);
}

TEST_F(EngineTest, RemovingWithCleanupStopsActionsAndSchedules) {
    Scene* scene = runScene();
    RefPtr<Node> node(Node::create());
    scene->addChild(node.get());
    int ticks = 0;
    node->schedule([&](float) { ++ticks; }, 0, "tick");
    node->runAction(MoveBy::create(1, Vec2(60, 0)));
    frames(1);
    node->removeFromParent();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(node->isScheduled("tick"));
    scene->addChild(node.get());
    frames(2);
    // The single tick is from the frame before the removal. Adding the node back does not bring
    // the old schedule to life.
    EXPECT_EQ(ticks, 1);

    // Without cleanup they only pause and go on when it comes back.
    node->schedule([&](float) { ++ticks; }, 0, "tick");
    node->removeFromParentAndCleanup(false);
    frames(2);
    EXPECT_EQ(ticks, 1);
    scene->addChild(node.get());
    frames(1);
    // One more tick, from the one frame after the return. The two frames spent outside the scene
    // are not made up for.
    EXPECT_EQ(ticks, 2);
}

TEST_F(EngineTest, DumpShowsTheTree) {
    Scene* scene = runScene();
    Node* panel = Node::create();
    panel->setName("panel");
    panel->setPosition(10, 20);
    panel->setContentSize(Size2(30, 40));
    scene->addChild(panel, 0, 7);
    Node* hidden = Node::create();
    hidden->setVisible(false);
    hidden->setOpacity(100);
    panel->addChild(hidden);
    std::string dump = dumpTree(scene);
    // Each level is indented by two spaces, and the leading newline shows that the scene's own
    // line comes first. The line ends right after the size because the panel is visible and fully
    // opaque.
    EXPECT_NE(dump.find("\n  Node tag=7 name=\"panel\" pos=(10,20) size=(30x40)\n"), std::string::npos) << dump;
    // A node without a name has no name part, and one added without a tag shows -1.
    EXPECT_NE(dump.find("    Node tag=-1 pos=(0,0) size=(0x0) hidden opacity=100"), std::string::npos) << dump;
}
