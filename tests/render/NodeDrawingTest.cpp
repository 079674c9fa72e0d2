/*
 * Draws small scenes of sprites, layers, shapes and particles and checks the colours of chosen
 * pixels in the finished picture. A test makes its textures first, hangs nodes under the fixture's
 * scene, takes a picture with frame() and compares it with the colours it expects. Tests that run
 * a table of cases empty the scene at the start of a round, so a round's colours come from its own
 * nodes alone. Positions count from the bottom-left corner of the screen, so a larger y lies
 * higher, and bare screen reads black.
 */
#include <functional>

#include "GlTestSupport.h"

namespace {

using gltest::kBlack;
using gltest::kBlue;
using gltest::kGreen;
using gltest::kRed;
using gltest::kWhite;
using gltest::kYellow;
using gltest::sameColour;
using loom::Rgba8;
using loom::Vec2;

class NodeDrawingTest : public gltest::GlRenderTest {};

// A point of the screen, y counted upwards, and the colour expected there. For example, a 40 x 20
// sprite with its corner at (20, 30) covers x 20 to 60 and y 30 to 50, so (25, 45) falls in its
// top-left quarter.
struct Spot {
    int x, y;
    Rgba8 colour;
};

TEST_F(NodeDrawingTest, ASpriteShowsItsQuadrantsWhereItsAnchorAndRotationPutThem) {
    // 40 x 20: red top-left, green top-right, blue bottom-left, yellow bottom-right.
    loom::Texture* texture = quadrants("quadrants", 40, 20, kRed, kGreen, kBlue, kYellow);
    // In the quarter turn a point (x, y) of the sprite lands at (100 + y, 50 - x): red at (5, 15)
    // goes to (115, 45) and green at (30, 15) to (115, 20). In the half turn the offsets from the
    // centre change sign, so red at (-15, 5) from (60, 100) shows at (75, 95).
    const struct {
        const char* name;
        Vec2 anchor, position;
        float rotation;
        std::vector<Spot> spots;
    } cases[] = {
        {"upright from its corner", {0, 0}, {20, 30}, 0, {{25, 45, kRed}, {55, 45, kGreen}, {25, 35, kBlue}, {55, 35, kYellow}, {65, 35, kBlack}}},
        // A quarter turn clockwise about the bottom-left corner: the top edge faces right.
        {"quarter turn", {0, 0}, {100, 50}, 90, {{115, 45, kRed}, {115, 20, kGreen}, {105, 45, kBlue}, {105, 20, kYellow}, {95, 45, kBlack}}},
        // Half a turn about the centre: upside down on the same spot.
        {"half turn about the centre", {0.5f, 0.5f}, {60, 100}, 180, {{75, 95, kRed}, {50, 95, kGreen}, {75, 105, kBlue}, {50, 105, kYellow}, {60, 115, kBlack}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scene->removeAllChildren();
        loom::Sprite* sprite = loom::Sprite::createWithTexture(texture);
        sprite->setAnchorPoint(c.anchor);
        sprite->setPosition(c.position);
        sprite->setRotation(c.rotation);
        scene->addChild(sprite);
        gltest::Picture picture = frame();
        picture.keep(std::string("sprite-") + c.name);
        for (const Spot& spot : c.spots) EXPECT_TRUE(sameColour(picture.at(spot.x, spot.y), spot.colour)) << spot.x << "," << spot.y;
    }
}

// The whole picture covers 20 to 60 both ways. A texture rectangle counts from the top of the
// picture, so (0, 0, 40, 20) keeps the red and green half and shrinks the sprite to y 20 to 40,
// which leaves (25, 45) black.
TEST_F(NodeDrawingTest, ARectangleOfATextureMirroredTintedAndFaded) {
    loom::Texture* texture = quadrants("quadrants", 40, 40, kRed, kGreen, kBlue, kYellow);
    // A tint multiplies channel by channel: yellow (255, 255, 0) under (0, 128, 255) becomes (0,
    // 128, 0), and red becomes black. Opacity 128 over the black screen leaves 128 of red's 255,
    // while the screen itself stays opaque.
    const struct {
        const char* name;
        std::function<void(loom::Sprite*)> set;
        std::vector<Spot> spots;
    } cases[] = {
        {"the top half only", [](loom::Sprite* s) { s->setTextureRect(loom::Rect(0, 0, 40, 20)); },
         {{25, 25, kRed}, {55, 25, kGreen}, {25, 45, kBlack}}},
        {"mirrored", [](loom::Sprite* s) {
             s->setTextureRect(loom::Rect(0, 0, 40, 20));
             s->setFlippedX(true);
         },
         {{25, 25, kGreen}, {55, 25, kRed}}},
        {"upside down", [](loom::Sprite* s) { s->setFlippedY(true); }, {{25, 25, kRed}, {25, 55, kBlue}}},
        {"tinted", [](loom::Sprite* s) { s->setColor(loom::Rgb8(0, 128, 255)); },
         {{25, 55, Rgba8(0, 0, 0, 255)}, {55, 55, Rgba8(0, 128, 0, 255)}, {55, 25, Rgba8(0, 128, 0, 255)}}},
        {"half faded", [](loom::Sprite* s) { s->setOpacity(128); }, {{25, 55, Rgba8(128, 0, 0, 255)}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scene->removeAllChildren();
        loom::Sprite* sprite = loom::Sprite::createWithTexture(texture);
        // Anchored at its corner, the sprite keeps its lower-left point at (20, 20) even when a
        // case halves its height.
        sprite->setAnchorPoint(Vec2(0, 0));
        sprite->setPosition(20, 20);
        c.set(sprite);
        scene->addChild(sprite);
        gltest::Picture picture = frame();
        for (const Spot& spot : c.spots) EXPECT_TRUE(sameColour(picture.at(spot.x, spot.y), spot.colour)) << spot.x << "," << spot.y;
    }
}

TEST_F(NodeDrawingTest, OpacityAndColourCascadeFromTheParentAsTheSceneGraphComputesThem) {
    solid("white", 20, 20, kWhite);
    loom::Node* parent = loom::Node::create();
    // Both flags are on so that the parent's opacity and colour reach the children, which set
    // neither themselves.
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    parent->setOpacity(128);
    parent->setColor(loom::Rgb8(255, 0, 0));
    scene->addChild(parent);
    loom::Sprite* child = loom::Sprite::create("white");
    child->setPosition(50, 50);
    parent->addChild(child);
    loom::Sprite* hidden = loom::Sprite::create("white");
    hidden->setPosition(100, 50);
    // Without this the second sprite would show the same dark red as the first, at (100, 50).
    hidden->setVisible(false);
    parent->addChild(hidden);
    gltest::Picture picture = frame();
    // White times the parent's red leaves (255, 0, 0), and opacity 128 over black brings that down
    // to 128.
    EXPECT_TRUE(sameColour(picture.at(50, 50), Rgba8(128, 0, 0, 255)));
    EXPECT_TRUE(sameColour(picture.at(100, 50), kBlack)) << "a hidden node draws nothing";
}

TEST_F(NodeDrawingTest, LaterSiblingsAndHigherZOrdersDrawOnTop) {
    solid("red", 20, 20, kRed);
    solid("green", 20, 20, kGreen);
    loom::Sprite* back = loom::Sprite::create("red");
    back->setPosition(50, 50);
    loom::Sprite* front = loom::Sprite::create("green");
    front->setPosition(60, 50);
    // The green sprite joins first but with the higher order. If only the order of adding counted,
    // red would cover it at (55, 50), where the two overlap between x 50 and 60.
    scene->addChild(front, 1);
    scene->addChild(back, 0);
    gltest::Picture picture = frame();
    EXPECT_TRUE(sameColour(picture.at(55, 50), kGreen));
    EXPECT_TRUE(sameColour(picture.at(45, 50), kRed));
}

TEST_F(NodeDrawingTest, BlendFunctionsMixWithWhatIsDrawn) {
    solid("green", 40, 40, kGreen);
    solid("red", 40, 40, kRed);
    // Red is the source and green the destination. ONE and ONE add them to (255, 255, 0);
    // DST_COLOR and ZERO multiply them, and as they share no channel nothing is left.
    const struct {
        const char* name;
        loom::BlendFunc blend;
        Rgba8 expected;
    } cases[] = {
        {"over", loom::BlendFunc(), kRed},
        {"added", {loom::BlendFactor::ONE, loom::BlendFactor::ONE}, kYellow},
        {"multiplied", {loom::BlendFactor::DST_COLOR, loom::BlendFactor::ZERO}, kBlack},
        // The opaque screen's alpha lets the picture through whole.
        {"destination alpha", {loom::BlendFactor::DST_ALPHA, loom::BlendFactor::ONE_MINUS_DST_ALPHA}, kRed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scene->removeAllChildren();
        // Green has to be added before red, since it is the destination that the blend functions
        // read.
        loom::Sprite* below = loom::Sprite::create("green");
        below->setPosition(50, 50);
        scene->addChild(below);
        loom::Sprite* above = loom::Sprite::create("red");
        above->setPosition(50, 50);
        above->setBlendFunc(c.blend);
        scene->addChild(above);
        EXPECT_TRUE(sameColour(frame().at(50, 50), c.expected));
    }
}

// The panel covers x 20 to 140 and y 20 to 80. With fixed 10-pixel corners its middle stretches to
// 100 x 40. Scaled as a plain sprite, four times across and twice up, a corner would be 40 x 20
// and (31, 22) would come out red.
TEST_F(NodeDrawingTest, ANineSliceKeepsItsCornersAndStretchesItsMiddle) {
    // 30 x 30: red 10-pixel corners, green edges, blue centre.
    loom::DecodedImage image;
    image.width = image.height = 30;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            // Counts in how many directions the pixel lies in the outer 10: (5, 25) gives 2 and is
            // a corner, (15, 5) gives 1 and is an edge, (15, 15) gives 0 and is the centre. The
            // pattern is symmetric, so it does not matter which row counts as the top.
            int edges = (x < 10 || x >= 20) + (y < 10 || y >= 20);
            Rgba8 c = edges == 2 ? kRed : edges == 1 ? kGreen : kBlue;
            image.rgba.insert(image.rgba.end(), {c.r, c.g, c.b, c.a});
        }
    // The picture must be in the cache under this name before the panel is created from it.
    loom::TextureCache::getInstance()->addImage(image, "panel");
    loom::NineSliceSprite* panel = loom::NineSliceSprite::create("panel", loom::Rect(10, 10, 10, 10));
    panel->setPreferredSize(loom::Size2(120, 60));
    panel->setAnchorPoint(Vec2(0, 0));
    panel->setPosition(20, 20);
    scene->addChild(panel);
    gltest::Picture picture = frame();
    picture.keep("nine-slice");
    const Spot spots[] = {
        // Each corner is 10 x 10 on screen, as in the picture.
        {22, 22, kRed}, {28, 28, kRed}, {137, 77, kRed}, {132, 72, kRed}, {22, 77, kRed}, {137, 22, kRed},
        {31, 22, kGreen}, {22, 31, kGreen},
        // Edges stretch along, the centre both ways.
        {128, 75, kGreen}, {135, 68, kGreen}, {80, 25, kGreen}, {80, 75, kGreen}, {25, 50, kGreen}, {135, 50, kGreen}, {80, 50, kBlue},
        {145, 50, kBlack}, {80, 85, kBlack},
    };
    for (const Spot& spot : spots) EXPECT_TRUE(sameColour(picture.at(spot.x, spot.y), spot.colour)) << spot.x << "," << spot.y;
}

TEST_F(NodeDrawingTest, ColourLayersAndShapesFillWhatTheyDescribe) {
    // Covers x 10 to 60 and y 10 to 50, so (65, 30) is already bare screen.
    loom::ColorLayer* layer = loom::ColorLayer::create(Rgba8(0, 0, 255, 255), 50, 40);
    layer->setPosition(10, 10);
    scene->addChild(layer);
    loom::DrawNode* shapes = loom::DrawNode::create(4);
    // The square is filled red with a green border of width 4 along its outline: (100, 30) and
    // (120, 50) lie right on the outline, and (120, 56) is past the border.
    shapes->drawPolygon({Vec2(100, 10), Vec2(140, 10), Vec2(140, 50), Vec2(100, 50)}, loom::RgbaF(1, 0, 0, 1), 4,
                        loom::RgbaF(0, 1, 0, 1));
    // The 5 is a radius. The bar reaches y 95 to 105, and its ends go 5 beyond the end points, so
    // (84, 100) is yellow and (87, 100) is not.
    shapes->drawSegment(Vec2(20, 100), Vec2(80, 100), 5, loom::RgbaF(1, 1, 0, 1));
    shapes->drawLine(Vec2(100, 120), Vec2(180, 120), loom::RgbaF(1, 1, 1, 1));
    // A segment that starts and ends at one point must still draw, as a dot of radius 6: (164, 70)
    // is inside it and (160, 78) outside.
    shapes->drawSegment(Vec2(160, 70), Vec2(160, 70), 6, loom::RgbaF(0, 1, 0, 1));
    scene->addChild(shapes);
    gltest::Picture picture = frame();
    picture.keep("layers-and-shapes");
    const Spot spots[] = {
        {30, 30, kBlue}, {65, 30, kBlack},
        {120, 30, kRed}, {100, 30, kGreen}, {120, 50, kGreen}, {120, 56, kBlack},
        {50, 100, kYellow}, {50, 104, kYellow}, {50, 108, kBlack}, {84, 100, kYellow}, {87, 100, kBlack},
        {140, 120, kWhite}, {140, 124, kBlack},
        {160, 70, kGreen}, {164, 70, kGreen}, {160, 78, kBlack},
    };
    for (const Spot& spot : spots) EXPECT_TRUE(sameColour(picture.at(spot.x, spot.y), spot.colour)) << spot.x << "," << spot.y;
}

TEST_F(NodeDrawingTest, ParticlesFlyFromTheirSystem) {
    loom::ParticleConfig config;
    config.duration = -1;
    config.maxParticles = 50;
    config.emissionRate = 100;
    // Longer than the half second the test runs, so no particle dies before the picture is taken.
    config.lifespan = 2;
    config.angle = 90;
    config.speed = 60;
    // Equal start and end values keep size and colour the same at any age, so the column is plain
    // white.
    config.startSize = config.endSize = 6;
    config.startColor = config.endColor = loom::RgbaF(1, 1, 1, 1);
    loom::ParticleSystem* system = loom::ParticleSystem::createWithConfig(config);
    system->setPosition(100, 20);
    scene->addChild(system);
    // Thirty steps make half a second, in which a rate of 100 a second can bring out about 50
    // particles. They follow each other 0.6 points apart and are 6 wide, so the column has no
    // gaps.
    for (int i = 0; i < 30; ++i) loom::Director::getInstance()->mainLoop(1.0 / 60);
    EXPECT_GT(system->getParticles().size(), 20u);
    gltest::Picture picture = frame();
    // Half a second at 60 points a second upwards: a column from the system to about 50 up.
    EXPECT_TRUE(sameColour(picture.at(100, 40), kWhite));
    // This is 70 points above the system, which a particle needs more than a second to reach.
    EXPECT_TRUE(sameColour(picture.at(100, 90), kBlack));
    EXPECT_TRUE(sameColour(picture.at(120, 40), kBlack));
}

}  // namespace
