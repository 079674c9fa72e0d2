/*
 * Checks that a new layer fills the window and listens for keys, and that the static placing
 * helper changes a child only when it can find it. Each test first builds a TestEnvironment, which
 * must outlive the nodes made after it.
 */
#include <gtest/gtest.h>

#include "core/BaseLayer.h"
#include "engine/Engine.h"
#include "support/TestEnvironment.h"

namespace {

TEST(BaseLayer, CreatedScreenSizedAndListeningForKeys) {
    TestEnvironment env;
    loom::RefPtr<BaseLayer> layer = BaseLayer::create();
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->isKeyboardEnabled());
    EXPECT_EQ(layer->getContentSize(), loom::Director::getInstance()->getWinSize());
}

TEST(BaseLayer, PositionByTagMovesOnlyAChildThatExists) {
    TestEnvironment env;
    struct PlaceCase {
        const char* name;
        bool withParent;
        int tag;
        float scale;  // 0: the form without a scale
        loom::Vec2 position;
        float scaleAfter;
    };
    // The child always has tag 3 and starts at (0, 0) with scale 1. Rows that look for tag 9 or
    // pass no parent therefore expect exactly those starting values.
    const PlaceCase cases[] = {
        {"moved", true, 3, 0, {40, -12}, 1},
        {"moved and scaled", true, 3, 0.5f, {40, -12}, 0.5f},
        {"missing tag", true, 9, 0.5f, {0, 0}, 1},
        {"no parent", false, 3, 0, {0, 0}, 1},
        {"no parent, with a scale", false, 3, 0.5f, {0, 0}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        loom::RefPtr<loom::Node> parent = loom::Node::create();
        loom::Node* child = loom::Node::create();
        parent->addChild(child, 0, 3);
        loom::Node* target = c.withParent ? parent.get() : nullptr;
        // Chooses between the two overloads; the shorter one must leave the scale at 1.
        if (c.scale > 0)
            BaseLayer::positionByTag(c.tag, 40, -12, c.scale, target);
        else
            BaseLayer::positionByTag(c.tag, 40, -12, target);
        EXPECT_EQ(child->getPosition(), c.position);
        EXPECT_FLOAT_EQ(child->getScale(), c.scaleAfter);
    }
}

}  // namespace
