/*
 * Covers the helpers of CommonUtil: random draws, the choice of episode pictures, and operations
 * on scene nodes. Most tests share a fixture that sets up a new environment for each of them. The
 * node tests build small trees by hand, call a helper and read the nodes back, and several also
 * pass null or absent nodes, which must be ignored.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "support/TestEnvironment.h"
#include "foundation/CommonUtil.h"

namespace {

class CommonUtilTest : public ::testing::Test {
protected:
    TestEnvironment env;
};

// When the upper bound is not above the lower one, the first argument comes back. The last pair
// also rules out testing this by subtraction, since INT_MIN - INT_MAX overflows.
TEST_F(CommonUtilTest, RandomGivesTheLowBoundForAnEmptyRange) {
    struct Case {
        int a;
        int b;
    } cases[] = {{5, 5}, {9, 2}, {0, -1}, {INT_MAX, INT_MIN}};
    for (const Case& c : cases) EXPECT_EQ(CommonUtil::getRandom(c.a, c.b), c.a) << c.a << ".." << c.b;
}

// With 100 equally likely values, the chance that 2000 draws miss a given end is about 2 in a
// billion, and the fixed seed makes the outcome repeatable.
TEST_F(CommonUtilTest, RandomStaysInRangeReachesBothEndsAndRepeatsWithTheSameSeed) {
    CommonUtil::seedRandom(1234);
    std::vector<int> first;
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 2000; ++i) {
        const int draw = CommonUtil::getRandom(1, 100);
        ASSERT_GE(draw, 1);
        ASSERT_LE(draw, 100);
        sawLow |= draw == 1;
        sawHigh |= draw == 100;
        first.push_back(draw);
    }
    EXPECT_TRUE(sawLow);
    EXPECT_TRUE(sawHigh);

    CommonUtil::seedRandom(1234);
    // Replays the draws with the same bounds, as the sequence depends on both the seed and the
    // ranges asked for.
    for (int expected : first) ASSERT_EQ(CommonUtil::getRandom(1, 100), expected);
}

// This range holds 2^32 values, a count that fits neither an int nor a 32-bit unsigned, so the
// width has to be computed in a wider type.
TEST_F(CommonUtilTest, RandomOverTheWholeIntRangeDoesNotOverflow) {
    for (int i = 0; i < 100; ++i) {
        const int draw = CommonUtil::getRandom(INT_MIN, INT_MAX);
        EXPECT_GE(draw, INT_MIN);
        EXPECT_LE(draw, INT_MAX);
    }
    EXPECT_GE(CommonUtil::getRandom(-3, -1), -3);
    EXPECT_LE(CommonUtil::getRandom(-3, -1), -1);
}

// Themes repeat every five, so 7 looks like 2. Negative themes are not wrapped upwards: -1 and -7
// leave remainders -1 and -2, which match no colour of their own and give green, while -5 leaves 0
// and gives purple.
TEST_F(CommonUtilTest, EpisodeSquaresFollowTheTheme) {
    struct Case {
        int theme;
        const char* path;
    } cases[] = {
        {0, "images/stage/square_colored_purple.png"}, {1, "images/stage/square_colored_green.png"},
        {2, "images/stage/square_colored_red.png"},    {3, "images/stage/square_colored_blue.png"},
        {4, "images/stage/square_colored_orange.png"}, {7, "images/stage/square_colored_red.png"},
        {-1, "images/stage/square_colored_green.png"}, {-5, "images/stage/square_colored_purple.png"},
        {-7, "images/stage/square_colored_green.png"},
    };
    for (const Case& c : cases) EXPECT_EQ(CommonUtil::getEpisodeColored(c.theme), c.path) << c.theme;
}

// Each axis is scaled separately from the content size: 200 / 100 = 2 and 25 / 50 = 0.5. A node of
// size zero keeps its scale, which avoids a division by zero.
TEST_F(CommonUtilTest, ScalesANodeToExactPoints) {
    loom::RefPtr<loom::Node> node = loom::Node::create();
    node->setContentSize(100, 50);
    CommonUtil::scaleImage(node.get(), 200, 25);
    EXPECT_FLOAT_EQ(node->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 0.5f);

    loom::RefPtr<loom::Node> empty = loom::Node::create();
    CommonUtil::scaleImage(empty.get(), 30, 30);
    EXPECT_FLOAT_EQ(empty->getScaleX(), 1.0f);  // nothing to scale from
    CommonUtil::scaleImage(nullptr, 1, 1);
}

TEST_F(CommonUtilTest, RemovesChildrenAndDetachesNodesWithTheirListeners) {
    loom::RefPtr<loom::Node> root = loom::Node::create();
    loom::Node* child = loom::Node::create();
    loom::Node* grandChild = loom::Node::create();
    root->addChild(child);
    child->addChild(grandChild);
    auto* dispatcher = loom::Director::getInstance()->getEventDispatcher();
    dispatcher->addListenerWithSceneGraphPriority(loom::TouchOneListener::create(), child);
    dispatcher->addListenerWithSceneGraphPriority(loom::TouchOneListener::create(), grandChild);
    // Both nodes are held here because the tree gives up its own hold on them when they are
    // detached, and the checks still read them afterwards.
    loom::RefPtr<loom::Node> keepChild = child;
    loom::RefPtr<loom::Node> keepGrandChild = grandChild;

    CommonUtil::safeRemoveChild(child, true);
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(root->getChildrenCount(), 0u);
    EXPECT_EQ(dispatcher->countListenersForTarget(child), 0u);
    // Removing the child also drops the listeners of nodes below it, although the grandchild
    // itself stays attached to the child.
    EXPECT_EQ(dispatcher->countListenersForTarget(grandChild), 0u);
    EXPECT_EQ(grandChild->getParent(), child);

    CommonUtil::safeRemoveChild(child, true);  // no parent any more: nothing happens
    CommonUtil::safeRemoveChild(nullptr, true);

    CommonUtil::removeAllChild(child, true);
    EXPECT_EQ(child->getChildrenCount(), 0u);
    CommonUtil::removeAllChild(child, true);
    CommonUtil::removeAllChild(nullptr, false);
}

// A node counts as visible only if it and all its ancestors are. Hiding the leaf does not affect
// its parent, and null counts as visible.
TEST_F(CommonUtilTest, VisibilityCountsEveryAncestor) {
    loom::RefPtr<loom::Node> root = loom::Node::create();
    loom::Node* middle = loom::Node::create();
    loom::Node* leaf = loom::Node::create();
    root->addChild(middle);
    middle->addChild(leaf);
    EXPECT_TRUE(CommonUtil::isActuallyVisible(leaf));
    root->setVisible(false);
    EXPECT_FALSE(CommonUtil::isActuallyVisible(leaf));
    root->setVisible(true);
    leaf->setVisible(false);
    EXPECT_FALSE(CommonUtil::isActuallyVisible(leaf));
    EXPECT_TRUE(CommonUtil::isActuallyVisible(middle));
    EXPECT_TRUE(CommonUtil::isActuallyVisible(nullptr));
}

TEST_F(CommonUtilTest, PlacesAChildFoundByTag) {
    loom::RefPtr<loom::Node> parent = loom::Node::create();
    loom::Node* child = loom::Node::create();
    // The last argument is the tag that positionByTag searches for.
    parent->addChild(child, 0, 7);
    CommonUtil::positionByTag(7, 10, 20, parent.get());
    EXPECT_EQ(child->getPosition(), loom::Vec2(10, 20));
    // The overload with a scale takes it before the parent and sets it along with the position.
    CommonUtil::positionByTag(7, 30, 40, 0.5f, parent.get());
    EXPECT_EQ(child->getPosition(), loom::Vec2(30, 40));
    EXPECT_FLOAT_EQ(child->getScale(), 0.5f);

    CommonUtil::positionByTag(8, 99, 99, parent.get());  // no such child
    CommonUtil::positionByTag(7, 99, 99, nullptr);
    EXPECT_EQ(child->getPosition(), loom::Vec2(30, 40));
    EXPECT_EQ(CommonUtil::checkNullString(""), "");
    EXPECT_EQ(CommonUtil::checkNullString("kept"), "kept");
}

// Unlike the themes above, colour types do not repeat: 5 and -1 both fall back to the picture of
// type 1. The file numbers do not follow the types, as 0 uses bg5.
TEST(CommonUtilPictures, EpisodeBackgroundFollowsTheColourType) {
    const struct {
        int colorType;
        const char* picture;
    } cases[] = {
        {0, "images/episode/bg5.png"}, {1, "images/episode/bg.png"},  {2, "images/episode/bg2.png"},
        {3, "images/episode/bg4.png"}, {4, "images/episode/bg3.png"}, {5, "images/episode/bg.png"},
        {-1, "images/episode/bg.png"},
    };
    for (const auto& c : cases) EXPECT_STREQ(CommonUtil::getEpisodeBackground(c.colorType), c.picture) << c.colorType;
}

}  // namespace
