/*
 * Checks how a jigsaw piece is drawn once into its own render texture and then shown as a single
 * sprite. The fixture builds a piece through make(), with the home position and scale taken from a
 * JigsawGrid, and keeps it for the rest of the test. The tests then read back what the bake
 * recorded: texture size, sprite order, picture placement and blending. Sprites are told apart by
 * the texture path in their recorded description, so the asset search path is set before a piece
 * is created.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/PuzzleInfo.h"
#include "engine/Engine.h"
#include "engine/EngineServices.h"
#include "jigsaw/JigsawGrid.h"
#include "jigsaw/PuzzlePiece.h"
#include "support/TestEnvironment.h"

namespace {

constexpr int kStage = 10;

// The sprites drawn into the piece's render texture, in drawing order.
std::vector<loom::RenderedNode> bakedSprites(PuzzlePiece* piece) {
    std::vector<loom::RenderedNode> sprites;
    // The piece must already have a bake. Only the first pass is read, and a bake without passes
    // gives an empty list, so callers assert the size before they index into it.
    const auto& passes = piece->getBake()->getPasses();
    if (passes.empty()) return sprites;
    for (const loom::RenderedNode& node : passes.front().nodes)
        if (node.type == "Sprite") sprites.push_back(node);
    return sprites;
}

bool shows(const loom::RenderedNode& node, const std::string& path) {
    // The quotes are part of the search text, so a longer path that merely contains this one does
    // not match.
    return node.extra.find("texture=\"" + path + "\"") != std::string::npos;
}

class PuzzlePieceTest : public ::testing::Test {
protected:
    void SetUp() override { loom::FileUtils::getInstance()->setSearchPaths({GK_ASSETS_DIR}); }

    // The returned pointer is borrowed: the fixture's piece member holds the reference, and the
    // next call replaces it.
    PuzzlePiece* make(int pieces, int index, PuzzleInfo edges = PuzzleInfo()) {
        const JigsawGrid grid(pieces);
        piece = PuzzlePiece::create(kStage, index, edges, grid.home640(index), grid.getPieceScale());
        return piece.get();
    }

    TestEnvironment env;
    // Declared after env, so it is destroyed first and the piece is released while the environment
    // still exists.
    loom::RefPtr<PuzzlePiece> piece;
};

TEST_F(PuzzlePieceTest, EachSizeBakesItsOwnSquare) {
    struct Case {
        int pieces, side;
    };
    // The side shrinks with the cell: 210 for 5 cells a row, 210 * 5 / 8 = 131.25 cut to 131 for
    // 8, and 210 * 5 / 10 = 105 for 10.
    const Case cases[] = {{25, 210}, {64, 131}, {100, 105}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pieces);
        ASSERT_NE(make(c.pieces, 0), nullptr);
        ASSERT_NE(piece->getBake(), nullptr);
        EXPECT_EQ(piece->getBake()->getTexture()->getPixelsWide(), c.side);
        EXPECT_EQ(piece->getBake()->getTexture()->getPixelsHigh(), c.side);
        ASSERT_EQ(piece->getBake()->getPasses().size(), 1u) << "baked once";
        // The target has to start fully transparent, because the picture is later blended by the
        // alpha already in the texture.
        EXPECT_TRUE(piece->getBake()->getPasses().front().cleared);
        EXPECT_EQ(piece->getBake()->getPasses().front().clearColor.a, 0.0f);
    }
}

TEST_F(PuzzlePieceTest, ThePictureSquareOfTheCellLandsOnTheTexturesCentre) {
    struct Case {
        int pieces, index;
        float left, top;  // the picture's top-left corner from the texture's left and top edges
    };
    // Each value is half the texture side minus the cell's home. Cell 0 of 25 has its home at 64,
    // so 105 - 64 = 41. Cell 6 lies one column and one row further on, 128 each way, which gives
    // -87: the picture then starts outside the texture.
    const Case cases[] = {
        {25, 0, 41, 41},  // home (64, 64) in a 210 texture
        {25, 6, 41 - 128, 41 - 128},
        {100, 0, 52.5f - 32, 52.5f - 32},
        {64, 63, 65.625f - 600, 65.625f - 600},  // a 131.25-unit square in 131 pixels
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pieces) + " #" + std::to_string(c.index));
        ASSERT_NE(make(c.pieces, c.index), nullptr);
        const std::vector<loom::RenderedNode> sprites = bakedSprites(piece.get());
        ASSERT_EQ(sprites.size(), 9u);
        // Four side masks come first, so index 4 is the picture; four outlines follow it.
        const loom::RenderedNode& picture = sprites[4];
        EXPECT_TRUE(shows(picture, PuzzlePiece::picturePath(kStage))) << picture.extra;
        // World y grows upward, so the top-left corner is at the picture's full height, and its
        // distance from the top is the texture side minus that y. The quarter pixel lost from
        // 131.25 goes into that subtraction, hence the wider tolerance for the top than for the
        // left.
        const loom::Vec2 topLeft = picture.world.apply(loom::Vec2(0, picture.size.height));
        const float textureSide = static_cast<float>(piece->getBake()->getTexture()->getPixelsHigh());
        EXPECT_NEAR(topLeft.x, c.left, 0.01f);
        // The texture is the square cut to whole pixels.
        EXPECT_NEAR(textureSide - topLeft.y, c.top, 0.3f);
        // This blend weights the picture by the alpha the masks left behind, so it shows only
        // inside the shape of the piece.
        EXPECT_NE(picture.extra.find("blend=DST_ALPHA,ONE_MINUS_DST_ALPHA"), std::string::npos)
            << picture.extra;
    }
}

TEST_F(PuzzlePieceTest, MasksThenPictureThenOutlinesFollowTheEdgeShapes) {
    PuzzleInfo edges;
    // Each side gets a different value, so a swapped side or shape shows up as a wrong path. Masks
    // and outlines share one side order: top, left, right, bottom.
    edges.top = EDGE_IN;
    edges.left = EDGE_OUT;
    edges.right = 7;  // anything else is flat
    edges.bottom = EDGE_BLANK;
    ASSERT_NE(make(25, 12, edges), nullptr);
    const std::vector<loom::RenderedNode> sprites = bakedSprites(piece.get());
    const std::vector<std::string> expected = {
        "images/puzzle/piece/piece_in_top.png",
        "images/puzzle/piece/piece_out_left.png",
        "images/puzzle/piece/piece_blank_right.png",
        "images/puzzle/piece/piece_blank_bottom.png",
        PuzzlePiece::picturePath(kStage),
        "images/puzzle/piece/line_in_top.png",
        "images/puzzle/piece/line_out_left.png",
        "images/puzzle/piece/line_blank_right.png",
        "images/puzzle/piece/line_blank_bottom.png",
    };
    ASSERT_EQ(sprites.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(shows(sprites[i], expected[i])) << sprites[i].extra;
    // Each side image is centred on the piece square.
    const loom::Vec2 centre =
        sprites[0].world.apply(loom::Vec2(sprites[0].size.width / 2, sprites[0].size.height / 2));
    // Half of the 210 texture side that a 25-piece grid gives.
    EXPECT_NEAR(centre.x, 105, 0.01f);
    EXPECT_NEAR(centre.y, 105, 0.01f);
}

TEST_F(PuzzlePieceTest, AfterBakingThePieceIsOneFlippedSpriteAtItsOrigin) {
    ASSERT_NE(make(64, 3), nullptr);
    EXPECT_EQ(piece->homeIndex, 3);
    EXPECT_FALSE(piece->isPlaced);
    EXPECT_TRUE(piece->isCascadeOpacityEnabled());
    ASSERT_EQ(piece->getChildrenCount(), 1u);
    auto* sprite = dynamic_cast<loom::Sprite*>(piece->getChildren().front());
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite, piece->getBakedSprite());
    EXPECT_TRUE(sprite->isFlippedY());
    // The sprite shows the baked texture itself, not a copy of it.
    EXPECT_EQ(sprite->getTexture(), piece->getBake()->getTexture());
    EXPECT_FLOAT_EQ(sprite->getPosition().x, 0);
    EXPECT_FLOAT_EQ(sprite->getPosition().y, 0);
    EXPECT_FLOAT_EQ(sprite->getAnchorPoint().x, 0.5f);
}

TEST_F(PuzzlePieceTest, MissingArtIsBakedAsTheDefaultPicture) {
    const JigsawGrid grid(25);
    // No jigsaw picture for a stage that owns none.
    piece = PuzzlePiece::create(11, 0, PuzzleInfo(), grid.home640(0), grid.getPieceScale());
    ASSERT_NE(piece, nullptr);
    const std::vector<loom::RenderedNode> sprites = bakedSprites(piece.get());
    ASSERT_EQ(sprites.size(), 9u);
    // The default picture takes the same place in the order, between the masks and the outlines.
    EXPECT_TRUE(shows(sprites[4], "images/common/default.png")) << sprites[4].extra;
}

TEST_F(PuzzlePieceTest, EdgeArtPathsFollowTheShape) {
    struct Case {
        const char* side;
        int edge;
        const char* mask;
        const char* line;
    };
    // Values other than in and out select the blank art, so -1 gives the same kind of name as
    // EDGE_BLANK.
    const Case cases[] = {
        {"top", EDGE_IN, "images/puzzle/piece/piece_in_top.png", "images/puzzle/piece/line_in_top.png"},
        {"left", EDGE_OUT, "images/puzzle/piece/piece_out_left.png", "images/puzzle/piece/line_out_left.png"},
        {"right", EDGE_BLANK, "images/puzzle/piece/piece_blank_right.png",
         "images/puzzle/piece/line_blank_right.png"},
        {"bottom", -1, "images/puzzle/piece/piece_blank_bottom.png",
         "images/puzzle/piece/line_blank_bottom.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        EXPECT_EQ(PuzzlePiece::maskPath(c.side, c.edge), c.mask);
        EXPECT_EQ(PuzzlePiece::linePath(c.side, c.edge), c.line);
        // A path can match the expected text and still lead to no file, so the art is looked up as
        // well.
        EXPECT_TRUE(loom::FileUtils::getInstance()->isFileExist(c.mask));
        EXPECT_TRUE(loom::FileUtils::getInstance()->isFileExist(c.line));
    }
}

}  // namespace
