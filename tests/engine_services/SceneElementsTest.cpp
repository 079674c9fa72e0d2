/*
 * Exercises the nodes a screen is put together from: colour layers, clipping nodes, render
 * textures, draw nodes and layers that listen for keys. The tests build small trees, run frames
 * where an action or the running state matters, and then read the result back through getters and
 * the text of dumpTree. Drawing is judged by what the nodes record, such as render passes and
 * shape lists, and not by pixels. A node that is taken off its parent, or replaced, and read
 * afterwards is held by a RefPtr.
 */
#include "EngineTestSupport.h"

namespace {

using loom::Rect;
using loom::RgbaF;
using loom::Size2;
using loom::Vec2;

class SceneElementsTest : public gktest::EngineTest {};

// Without a size the layer takes that of the window, and the alpha of its colour doubles as the
// node's opacity: 102 is read back from both.
TEST_F(SceneElementsTest, AColourLayerCoversTheScreenUnlessSizedAndFadesLikeAnyNode) {
    loom::ColorLayer* dim = loom::ColorLayer::create(loom::Rgba8(0, 0, 0, 102));
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->getContentSize(), loom::Director::getInstance()->getWinSize());
    EXPECT_EQ(dim->getOpacity(), 102);
    EXPECT_EQ(dim->getRgba(), loom::Rgba8(0, 0, 0, 102));
    EXPECT_TRUE(dim->isIgnoreAnchorPointForPosition());

    dim->changeWidthAndHeight(551, 300);
    EXPECT_EQ(dim->getContentSize(), Size2(551, 300));
    loom::Scene* scene = runScene();
    scene->addChild(dim);
    // Half a second is 30 frames, so the 40 below leave some to spare. The dump then shows alpha
    // 0, which means the fade reached the colour itself and not a separate value.
    dim->runAction(loom::FadeTo::create(0.5f, 0));
    frames(40);
    EXPECT_EQ(dim->getOpacity(), 0);
    EXPECT_NE(loom::dumpTree(dim).find("color=(0,0,0,0)"), std::string::npos);

    loom::ColorLayer* sized = loom::ColorLayer::create(loom::Rgba8(255, 0, 0, 255), 40, 30);
    EXPECT_EQ(sized->getContentSize(), Size2(40, 30));
    EXPECT_EQ(sized->getColor(), loom::Rgb8(255, 0, 0));
}

// The stencil belongs to the clipping node without being one of its children. It therefore has no
// parent, but must still enter, run its actions and leave together with that node.
TEST_F(SceneElementsTest, AnInvertedClippingNodeKeepsItsChildrenAndItsStencil) {
    ASSERT_TRUE(gktest::writePng(path("images/common/cbg/cbg_shadow.png"), 50, 50));
    loom::Scene* scene = runScene();

    loom::Node* stencil = loom::Node::create();
    // Held by a RefPtr because the node is removed from the scene near the end and its stencil and
    // children are read after that.
    loom::RefPtr<loom::ClippingNode> shade = loom::ClippingNode::create(stencil);
    ASSERT_NE(shade, nullptr);
    shade->setInverted(true);
    shade->setAlphaThreshold(0.05f);
    shade->addChild(loom::ColorLayer::create(loom::Rgba8(0, 0, 0, 125)), 0, 1);
    scene->addChild(shade.get(), 0, 0);
    EXPECT_TRUE(stencil->isRunning()) << "the stencil enters with its clipping node";

    // Holes are added to the running stencil later, as a tutorial page does.
    for (int i = 0; i < 2; ++i) {
        // The picture is 50 x 50, so the centre rectangle from 10 to 40 leaves a 10-point border
        // on each side, which lets the hole grow to 80 x 60.
        auto* hole = loom::NineSliceSprite::create("images/common/cbg/cbg_shadow.png", Rect(10, 10, 30, 30));
        hole->setAnchorPoint(Vec2(0, 1));
        hole->setPreferredSize(Size2(80, 60));
        hole->setPosition(100.0f + 200 * i, 500);
        stencil->addChild(hole, -1);
    }
    // Moves the first hole from (100, 500) to (100, 530) in 30 frames. That can only work if time
    // also reaches nodes under the stencil, which the ordinary walk over children would not visit.
    stencil->getChildren()[0]->runAction(loom::MoveBy::create(0.5f, Vec2(0, 30)));
    frames(40);

    EXPECT_TRUE(shade->isInverted());
    EXPECT_FLOAT_EQ(shade->getAlphaThreshold(), 0.05f);
    EXPECT_EQ(shade->getStencil(), stencil);
    EXPECT_EQ(stencil->getChildrenCount(), 2u);
    EXPECT_EQ(stencil->getChildren()[0]->getPosition(), Vec2(100, 530)) << "actions of the stencil run";
    ASSERT_EQ(shade->getChildrenCount(), 1u);
    EXPECT_STREQ(shade->getChildByTag(1)->typeName(), "ColorLayer");
    EXPECT_EQ(stencil->getParent(), nullptr) << "the stencil is not a child";

    std::string dump = loom::dumpTree(shade.get());
    EXPECT_NE(dump.find("ClippingNode tag=0"), std::string::npos) << dump;
    EXPECT_NE(dump.find("inverted"), std::string::npos) << dump;
    EXPECT_NE(dump.find("stencil=\"Node\""), std::string::npos) << dump;

    // Taken off the screen and kept, it still has both.
    shade->removeFromParent();
    // Leaving the scene stops the stencil as well, although the clipping node keeps hold of it.
    EXPECT_FALSE(stencil->isRunning());
    EXPECT_EQ(shade->getStencil(), stencil);
    EXPECT_EQ(stencil->getChildrenCount(), 2u);
    EXPECT_EQ(shade->getChildrenCount(), 1u);
}

// Setting a stencil on a running node makes the new one enter and the old one leave; otherwise a
// replaced stencil would go on running with nothing to stop it.
TEST_F(SceneElementsTest, ReplacingTheStencilMovesTheRunningStateAlong) {
    loom::Scene* scene = runScene();
    loom::ClippingNode* clip = loom::ClippingNode::create();
    scene->addChild(clip);
    // The clipping node lets go of this stencil when the second one is set, and its state is read
    // after that.
    loom::RefPtr<loom::Node> first = loom::Node::create();
    clip->setStencil(first.get());
    EXPECT_TRUE(first->isRunning());
    loom::RefPtr<loom::Node> second = loom::Node::create();
    clip->setStencil(second.get());
    EXPECT_FALSE(first->isRunning());
    EXPECT_TRUE(second->isRunning());
    // The threshold is compared with an alpha, so values above 1 are brought down to 1.
    clip->setAlphaThreshold(3);
    EXPECT_EQ(clip->getAlphaThreshold(), 1.0f);
}

// Between beginWithClear and end, each render call adds the visible nodes of a tree to the current
// pass, with type and world transform. The test reads that record, since the texture itself has no
// pixels.
TEST_F(SceneElementsTest, ARenderTextureRecordsWhatWasDrawnIntoIt) {
    ASSERT_TRUE(gktest::writePng(path("images/stage/piece/piece_in_top.png"), 84, 84));
    ASSERT_TRUE(gktest::writePng(path("images/puzzle/bg/10.png"), 64, 64));
    auto* target = loom::RenderTexture::create(210, 131, loom::PixelFormat::RGBA8888,
                                               loom::DepthStencilFormat::Depth24Stencil8);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->getContentSize(), Size2(210, 131));
    EXPECT_EQ(target->getTexture()->getContentSize(), Size2(210, 131));
    EXPECT_FALSE(target->getTexture()->hasPixels());

    loom::Node* mask = loom::Node::create();
    mask->setPosition(105, 65);
    mask->addChild(loom::Sprite::create("images/stage/piece/piece_in_top.png"));
    loom::Sprite* picture = loom::Sprite::create("images/puzzle/bg/10.png");
    picture->setAnchorPoint(Vec2(0, 1));
    picture->setPosition(41, 169);
    // The source factor DST_ALPHA scales the picture by the alpha already in the target, so it
    // shows only where the mask was drawn. This is why the mask has to be rendered first.
    picture->setBlendFunc(loom::BlendFactor::DST_ALPHA, loom::BlendFactor::ONE_MINUS_DST_ALPHA);
    loom::Sprite* hidden = loom::Sprite::create("images/puzzle/bg/10.png");
    hidden->setVisible(false);

    EXPECT_FALSE(target->render(mask)) << "nothing is drawn outside begin and end";
    target->beginWithClear(0, 0, 0, 0);
    EXPECT_TRUE(target->render(mask));
    EXPECT_TRUE(target->render(picture));
    // Rendering an invisible node succeeds but records nothing: the pass ends up with the mask
    // node, the sprite under it and the picture.
    EXPECT_TRUE(target->render(hidden));
    target->end();

    ASSERT_EQ(target->getPasses().size(), 1u);
    const loom::RenderPass& pass = target->getPasses()[0];
    EXPECT_TRUE(pass.cleared);
    EXPECT_EQ(pass.clearColor, RgbaF(0, 0, 0, 0));
    std::vector<std::string> types;
    for (const auto& drawn : pass.nodes) types.push_back(drawn.type);
    EXPECT_EQ(types, (std::vector<std::string>{"Node", "Sprite", "Sprite"}));
    // The mask's picture is centred on (105, 65); the jigsaw picture hangs from (41, 169).
    EXPECT_EQ(pass.nodes[1].world.apply(Vec2(42, 42)), Vec2(105, 65));
    // The anchor (0, 1) is the top left corner, which in a picture 64 points high is the local
    // point (0, 64); that point must land on the sprite's position.
    EXPECT_EQ(pass.nodes[2].world.apply(Vec2(0, 64)), Vec2(41, 169));
    EXPECT_NE(pass.nodes[2].extra.find("blend=DST_ALPHA,ONE_MINUS_DST_ALPHA"), std::string::npos);

    // Its texture is shown by a sprite, flipped as the pieces are.
    loom::Sprite* baked = loom::Sprite::createWithTexture(target->getTexture());
    ASSERT_NE(baked, nullptr);
    baked->setFlippedY(true);
    EXPECT_EQ(baked->getContentSize(), Size2(210, 131));
    // The baked texture comes from no file, so its key stands in where a sprite would otherwise
    // give a path.
    EXPECT_EQ(baked->getTexturePath(), target->getTexture()->getKey());

    // Both sides must be greater than zero; otherwise there is no texture to draw into, and create
    // returns null.
    EXPECT_EQ(loom::RenderTexture::create(0, 10), nullptr);
    EXPECT_EQ(loom::RenderTexture::create(10, -1), nullptr);
}

// Four draw calls leave three shapes, kept in the order they were drawn. The polygon with two
// points is dropped without disturbing the others.
TEST_F(SceneElementsTest, ADrawNodeKeepsItsShapesUntilCleared) {
    loom::DrawNode* drawing = loom::DrawNode::create(2);
    ASSERT_NE(drawing, nullptr);
    const RgbaF black(0, 0, 0, 0.3f), border(0, 0.2f, 0.2f, 1);
    drawing->drawPolygon({Vec2(0, 0), Vec2(0, -300), Vec2(300, -300), Vec2(300, 0)}, black, 4, border);
    // The sign of the radius is dropped: -1.5 is stored as 1.5.
    drawing->drawSegment(Vec2(0, 0), Vec2(0, 128), -1.5f, RgbaF(0.64f, 0.62f, 0.47f, 1));
    drawing->drawLine(Vec2(-128, -30), Vec2(0, -30), RgbaF(1, 1, 1, 1));
    drawing->drawPolygon({Vec2(0, 0), Vec2(1, 1)}, black, 0, border);  // not a polygon: ignored

    const auto& shapes = drawing->getShapes();
    ASSERT_EQ(shapes.size(), 3u);
    EXPECT_EQ(shapes[0].kind, loom::DrawShape::Kind::Polygon);
    EXPECT_EQ(shapes[0].points.size(), 4u);
    EXPECT_EQ(shapes[0].fill, black);
    EXPECT_EQ(shapes[0].borderWidth, 4);
    EXPECT_EQ(shapes[0].borderColor, border);
    EXPECT_EQ(shapes[1].kind, loom::DrawShape::Kind::Segment);
    EXPECT_EQ(shapes[1].radius, 1.5f);
    EXPECT_EQ(shapes[2].kind, loom::DrawShape::Kind::Line);
    EXPECT_EQ(drawing->getLineWidth(), 2);
    EXPECT_NE(loom::dumpTree(drawing).find("shapes=3"), std::string::npos);

    drawing->clear();
    EXPECT_TRUE(drawing->getShapes().empty());
}

}  // namespace

namespace {

// A main layer that goes back when the back key is released.
class BackLayer : public loom::Layer {
public:
    static BackLayer* create() { return loom::createAutoreleased<BackLayer>(); }
    // Records the key instead of acting on it, so a test can see both which keys arrived and how
    // often.
    void onKeyReleased(loom::KeyCode code, loom::Event*) override { released.push_back(code); }
    std::vector<loom::KeyCode> released;
};

class LayerTest : public gktest::EngineTest {};

// A layer needs two things to hear a key: keys enabled and a place in the running scene. Each is
// missing once, before addChild and after the final setKeyboardEnabled.
TEST_F(LayerTest, ALayerWithKeysEnabledHearsTheBackKeyWhileRunning) {
    loom::Scene* scene = runScene();
    loom::RefPtr<BackLayer> layer = BackLayer::create();
    layer->setKeyboardEnabled(true);
    auto* input = loom::Director::getInstance()->getTouchInput();
    input->keyReleased(loom::KeyCode::Back);
    EXPECT_TRUE(layer->released.empty()) << "not on screen yet";

    scene->addChild(layer.get(), 0, 10);
    input->keyReleased(loom::KeyCode::Back);
    // Exactly one entry also shows that the key released before the layer was on screen was not
    // saved up and delivered late.
    EXPECT_EQ(layer->released, std::vector<loom::KeyCode>{loom::KeyCode::Back});
    EXPECT_EQ(layer->getContentSize(), loom::Director::getInstance()->getWinSize());

    layer->setKeyboardEnabled(false);
    input->keyReleased(loom::KeyCode::Back);
    EXPECT_EQ(layer->released.size(), 1u);
}

}  // namespace
