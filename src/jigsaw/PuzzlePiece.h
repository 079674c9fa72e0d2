#pragma once

#include <string>

#include "core/PuzzleInfo.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"

namespace loom {
class RenderTexture;
class Sprite;
}  // namespace loom

// One piece of the jigsaw scene. When made it bakes its picture once into a render texture: the
// four side masks chosen by its edge shapes give the outline, the matching square of the jigsaw
// picture fills it (drawn with the destination's alpha), and the four outline images go on top.
// Afterwards the piece is that one texture on a sprite centred on the node's origin. PuzzleMain
// makes, drags, snaps and saves the pieces.
class PuzzlePiece : public loom::Node {
public:
    // The piece art is drawn for the 5 x 5 jigsaw: a 210-unit square around a 128-unit cell.
    static constexpr float kPieceSquare = 210;

    // Art of one side for an edge shape (1 hole, 2 tab, anything else flat).
    static std::string maskPath(const char* side, int edge);
    static std::string linePath(const char* side, int edge);
    static std::string picturePath(int stage);

    // `home` is the cell centre on the 640-unit board (y downward), `scale` 5 / gridSize.
    static PuzzlePiece* create(int stage, int homeIndex, PuzzleInfo edges, const loom::Vec2& home,
                               float scale);
    virtual bool initWithParams(int stage, int homeIndex, PuzzleInfo edges, const loom::Vec2& home,
                                float scale);
    const char* typeName() const override { return "PuzzlePiece"; }

    // The four side masks, in the order top, left, right, bottom.
    loom::Node* createPiece();
    // The four outlines in the same order, with cascading opacity.
    loom::Node* createLine();

    // The render texture the piece was baked in (its passes tell what was drawn).
    loom::RenderTexture* getBake() const { return bake.get(); }
    loom::Sprite* getBakedSprite() const { return baked.get(); }

    PuzzleInfo edges;
    int homeIndex = -1;
    bool isPlaced = false;

protected:
    PuzzlePiece() = default;

private:
    loom::Node* createSides(std::string (*pathFor)(const char*, int));
    bool bakePicture(int stage, const loom::Vec2& home, float scale);

    loom::RefPtr<loom::RenderTexture> bake;
    loom::RefPtr<loom::Sprite> baked;
};
