#include "EngineTestSupport.h"

using namespace loom;

int CountedNode::alive = 0;

TEST_F(EngineTest, AutoreleasedObjectDiesAtEndOfFrameUnlessRetained) {
    CountedNode::alive = 0;
    CountedNode* loose = CountedNode::create();
    RefPtr<CountedNode> kept(CountedNode::create());
    EXPECT_EQ(CountedNode::alive, 2);
    EXPECT_EQ(loose->referenceCount(), 1u);
    EXPECT_EQ(kept->referenceCount(), 2u);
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
    RefPtr<Node> c = std::move(b);
    EXPECT_FALSE(b);
    EXPECT_EQ(c, a);
    EXPECT_EQ(a->referenceCount(), 3u);
    c.reset();
    a = a;  // self-assignment keeps it
    EXPECT_EQ(a->referenceCount(), 2u);
}

TEST_F(EngineTest, FailedInitGivesNullAndLeaksNothing) {
    struct Refusing : CountedNode {
        bool init() override { return false; }
    };
    CountedNode::alive = 0;
    EXPECT_EQ(createAutoreleased<Refusing>(), nullptr);
    EXPECT_EQ(CountedNode::alive, 0);
}

TEST_F(EngineTest, UserObjectIsRetainedByItsNode) {
    RefPtr<Node> node(Node::create());
    auto* value = RefValue<std::string>::create("k_gold_1");
    node->setUserObject(value);
    frames(1);
    ASSERT_NE(node->getUserObject(), nullptr);
    EXPECT_EQ(static_cast<RefValue<std::string>*>(node->getUserObject())->value(), "k_gold_1");
    node->setUserObject(nullptr);
    EXPECT_EQ(node->getUserObject(), nullptr);
}

TEST_F(EngineTest, DestructorThatAutoreleasesDuringDrainIsHandled) {
    struct MakesMore : Node {
        ~MakesMore() override { Node::create(); }
    };
    createAutoreleased<MakesMore>();
    frames(1);
    EXPECT_EQ(AutoreleasePool::current().size(), 0u);
}
