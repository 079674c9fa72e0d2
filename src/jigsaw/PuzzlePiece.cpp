/*
 * Flattens one jigsaw piece into a texture of its own when it is created. Side masks lay down the
 * shape as alpha, the stage picture is blended in where that alpha stands, and the outlines go on
 * top. One sprite then shows the result, so the masking is done once and not on each draw.
 */
#include "jigsaw/PuzzlePiece.h"

#include "engine/nodes/BlendFunc.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "foundation/ImageManager.h"

namespace {

// The words become part of the file names and are compared in edgeOf, which takes whatever is not
// one of the first three as bottom.
const char* const kSides[] = {"top", "left", "right", "bottom"};

const char* shapeName(int edge) {
    if (edge == EDGE_IN) return "in";
    if (edge == EDGE_OUT) return "out";
    // Every value other than EDGE_IN and EDGE_OUT counts as a flat side.
    return "blank";
}

int edgeOf(const PuzzleInfo& edges, const std::string& side) {
    if (side == "top") return edges.top;
    if (side == "left") return edges.left;
    if (side == "right") return edges.right;
    return edges.bottom;
}

}  // namespace

std::string PuzzlePiece::maskPath(const char* side, int edge) {
    // EDGE_OUT on the left gives images/puzzle/piece/piece_out_left.png.
    return std::string("images/puzzle/piece/piece_") + shapeName(edge) + "_" + side + ".png";
}

std::string PuzzlePiece::linePath(const char* side, int edge) {
    return std::string("images/puzzle/piece/line_") + shapeName(edge) + "_" + side + ".png";
}

std::string PuzzlePiece::picturePath(int stage) {
    return "images/puzzle/bg/" + std::to_string(stage) + ".jpg";
}

PuzzlePiece* PuzzlePiece::create(int stage, int homeIndex, PuzzleInfo edges, const loom::Vec2& home,
                                 float scale) {
    auto* piece = new (std::nothrow) PuzzlePiece();
    return loom::finishCreate(piece, piece && piece->initWithParams(stage, homeIndex, edges, home, scale));
}

bool PuzzlePiece::initWithParams(int stage, int index, PuzzleInfo pieceEdges, const loom::Vec2& home,
                                 float scale) {
    if (!Node::init()) return false;
    setCascadeOpacityEnabled(true);
    homeIndex = index;
    edges = pieceEdges;
    return bakePicture(stage, home, scale);
}

loom::Node* PuzzlePiece::createPiece() {
    return createSides(&PuzzlePiece::maskPath);
}

loom::Node* PuzzlePiece::createLine() {
    loom::Node* lines = createSides(&PuzzlePiece::linePath);
    lines->setCascadeOpacityEnabled(true);
    return lines;
}

loom::Node* PuzzlePiece::createSides(std::string (*pathFor)(const char*, int)) {
    loom::Node* holder = loom::Node::create();
    for (const char* side : kSides)
        if (loom::Sprite* art = ImageManager::getSprite(pathFor(side, edgeOf(edges, side))))
            holder->addChild(art);
    return holder;
}

bool PuzzlePiece::bakePicture(int stage, const loom::Vec2& home, float scale) {
    const float square = kPieceSquare * scale;
    const float centre = square / 2;
    loom::RefPtr<loom::Node> mask(createPiece());
    loom::RefPtr<loom::Node> lines(createLine());
    mask->setScale(scale);
    mask->setPosition(centre, centre);
    lines->setScale(scale);
    lines->setPosition(centre, centre);

    // The picture shows only where the masks have put alpha.
    loom::RefPtr<loom::Sprite> picture(ImageManager::getSprite(picturePath(stage)));
    if (picture) {
        picture->setAnchorPoint(loom::Vec2(0, 1));
        // Weights the picture by the alpha already in the target: full alpha shows the picture,
        // zero alpha leaves the target as it was.
        picture->setBlendFunc(loom::BlendFactor::DST_ALPHA, loom::BlendFactor::ONE_MINUS_DST_ALPHA);
        // Shifts the picture, held by its top left corner, until the home point lies in the middle
        // of the bake. With centre 80 and home (200, 100) the corner goes to (-120, 180), and the
        // point 200 right and 100 down from it is (80, 80).
        picture->setPosition(centre - home.x, centre + home.y);
    }

    const int side = static_cast<int>(square);
    bake = loom::RenderTexture::create(side, side);
    if (!bake) return false;
    bake->beginWithClear(0, 0, 0, 0);
    // The order is fixed: the picture needs the masks' alpha beneath it, and lines drawn before
    // the picture would be covered.
    bake->render(mask.get());
    if (picture) bake->render(picture.get());
    bake->render(lines.get());
    bake->end();
    mask->removeAllChildrenWithCleanup(true);
    lines->removeAllChildrenWithCleanup(true);

    baked = loom::Sprite::createWithTexture(bake->getTexture());
    if (!baked) return false;
    baked->setFlippedY(true);
    addChild(baked.get());
    return true;
}
