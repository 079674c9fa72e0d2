/*
 * Builds the board's background as a tree of nodes, draws it once into a texture and returns a
 * sprite showing that texture. `compose` makes the tree with the cells' top-left corner at (0, 0),
 * so columns run to positive x and rows to negative y; `bake` shifts it to leave room for the clue
 * bands and the frame, then renders it. No state is kept between calls: every size follows from
 * `side`, `cell` and the two margins.
 */
#include "stage/BoardBackground.h"

#include "engine/core/Ref.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/DrawNode.h"
#include "engine/nodes/NineSliceSprite.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "foundation/ColorUtil.h"
#include "foundation/CommonUtil.h"
#include "foundation/ImageManager.h"
#include "stage/BoardMetrics.h"

namespace {

constexpr uint32_t kSeparatorColor = 0xA29F78FF;
constexpr uint8_t kSeparatorOpacity = 80;
constexpr float kSeparatorReach = 128;
constexpr float kTileSide = 50;

void addTile(loom::Node* parent, const char* path, const loom::Vec2& at, float scale) {
    loom::Sprite* tile = ImageManager::getSprite(path);
    if (!tile) return;
    tile->setScale(scale);
    tile->setPosition(at);
    parent->addChild(tile);
}

// Gives back a line without a parent, or null if it cannot be made; the caller adds it. The anchor
// decides which end stays fixed as the size grows.
loom::NineSliceSprite* fiveCellLine(const char* path, const loom::Rect& insets, const loom::Size2& size,
                                    const loom::Vec2& anchor, const loom::Vec2& at) {
    loom::NineSliceSprite* line = loom::NineSliceSprite::create(path, insets);
    if (!line) return nullptr;
    line->setPreferredSize(size);
    line->setAnchorPoint(anchor);
    line->setPosition(at);
    return line;
}

}  // namespace

loom::Sprite* BoardBackground::bake(int side, int cell) {
    if (side < 1 || cell < 1) return nullptr;
    const int width = side * cell;
    const int height = side * cell;
    loom::RefPtr<loom::Node> group = compose(side, cell);
    // Moves the cells' corner so that the margins fit. With side 10 and cell 40 the canvas is 400
    // + 132 + 6 = 538 each way and the group stands at (132, 406): the cells fill y 6 to 406, with
    // 132 left above for the clues.
    group->setPosition(kClueMargin, height + kFrameMargin);
    // The canvas needs a stencil buffer because the cell tiles are drawn through a clipping node.
    loom::RefPtr<loom::RenderTexture> canvas =
        loom::RenderTexture::create(width + kClueMargin + kFrameMargin, height + kClueMargin + kFrameMargin,
                                    loom::PixelFormat::RGBA8888, loom::DepthStencilFormat::Depth24Stencil8);
    if (!canvas) return nullptr;
    canvas->beginWithClear(0, 0, 0, 0);
    canvas->render(group.get());
    canvas->end();
    loom::Sprite* picture = loom::Sprite::createWithTexture(canvas->getTexture());
    if (!picture) return nullptr;
    // The rendered texture comes out upside down, so the sprite turns it back.
    picture->setFlippedY(true);
    picture->setAnchorPoint(loom::Vec2(0, 1));
    // Undoes the shift made before rendering: the cells' corner lands on the parent's (0, 0)
    // again.
    picture->setPosition(-kClueMargin, kClueMargin);
    return picture;
}

loom::Node* BoardBackground::compose(int side, int cell) {
    loom::Node* group = loom::Node::create();
    if (side < 1 || cell < 1) return group;
    addCellTiles(group, side, cell);
    addSeparators(group, side, cell);
    addFrameAndLines(group, side, cell);
    return group;
}

void BoardBackground::addCellTiles(loom::Node* group, int side, int cell) {
    const float extent = static_cast<float>(side * cell);
    // Stretched over all the cells and hung from the top-left corner, this picture is the shape
    // the tiles are clipped to. If it cannot be loaded, the clipping node is made without a
    // stencil.
    loom::Sprite* stencil = ImageManager::getSprite("images/stage/square_colored_blue.png");
    if (stencil) {
        CommonUtil::scaleImage(stencil, extent, extent);
        stencil->setAnchorPoint(loom::Vec2(0, 1));
    }
    loom::ClippingNode* clip = stencil ? loom::ClippingNode::create(stencil) : loom::ClippingNode::create();
    if (!clip) return;
    clip->setAlphaThreshold(1);
    // Scale 1 stands for a 50 unit cell, so a cell of 40 gives 0.8.
    const float scale = cell / kTileSide;
    for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column) {
            const loom::Vec2 at = BoardMetrics::cellCentre(column, row, cell);
            // The parity of row plus column makes a checkerboard: (0, 0) gets the first picture,
            // (0, 1) and (1, 0) the second.
            addTile(clip, (row + column) % 2 ? "images/stage/piece_02.png" : "images/stage/piece_01.png", at,
                    scale);
            // Edge pieces lie over the plain tile and are tested separately, so a corner cell gets
            // two of them and a board of one cell all four.
            if (row == 0) addTile(clip, "images/stage/piece/piece_blank_top.png", at, scale);
            if (row == side - 1) addTile(clip, "images/stage/piece/piece_blank_bottom.png", at, scale);
            if (column == 0) addTile(clip, "images/stage/piece/piece_blank_left.png", at, scale);
            if (column == side - 1) addTile(clip, "images/stage/piece/piece_blank_right.png", at, scale);
        }
    }
    group->addChild(clip);
}

void BoardBackground::addSeparators(loom::Node* group, int side, int cell) {
    loom::DrawNode* lines = loom::DrawNode::create();
    if (!lines) return;
    const loom::RgbaF colour = ColorUtil::getHexToColor4F(kSeparatorColor);
    // The separators lie outside the cells, in the clue bands. For boundary 2 and cell 40, one
    // line rises from (80, 0) to (80, 128) and one runs from (-128, -80) to (0, -80). The reach of
    // 128 stays inside the 132 margin.
    for (int at : BoardMetrics::thinLineBoundaries(side)) {
        const float offset = static_cast<float>(at * cell);
        lines->drawLine(loom::Vec2(offset, 0), loom::Vec2(offset, kSeparatorReach), colour);
        lines->drawLine(loom::Vec2(-kSeparatorReach, -offset), loom::Vec2(0, -offset), colour);
    }
    lines->setOpacity(kSeparatorOpacity);
    // Order 2 keeps the separators above the frame and the thick lines, which are added later with
    // the default order.
    group->addChild(lines, 2);
}

void BoardBackground::addFrameAndLines(loom::Node* group, int side, int cell) {
    const float width = static_cast<float>(side * cell);
    const float height = width;
    if (loom::NineSliceSprite* frame =
            loom::NineSliceSprite::create("images/stage/cbg_box.png", loom::Rect(20, 20, 60, 60))) {
        frame->setAnchorPoint(loom::Vec2(0, 1));
        // The 12 is `kFrameMargin` on both sides and must change with it: cells 400 wide get a
        // frame of 412, from -6 to 406.
        frame->setPreferredSize(loom::Size2(width + 12, height + 12));
        frame->setPosition(-kFrameMargin, kFrameMargin);
        group->addChild(frame);
    }
    std::vector<float> columnLines;
    std::vector<float> rowLines;
    for (int at : BoardMetrics::thickLineBoundaries(side)) {
        columnLines.push_back(static_cast<float>(at * cell));
        rowLines.push_back(-static_cast<float>(at * cell));
    }
    // The closing line is centred 2 units past the last cell; being 3 thick, it covers 0.5 to 3.5
    // and stays within the frame's margin of 6.
    if (BoardMetrics::hasFarEdgeLine(side)) {
        columnLines.push_back(width + 2);
        rowLines.push_back(-height - 2);
    }
    const loom::Rect columnInsets(3, 20, 0, 580);
    const loom::Rect rowInsets(20, 3, 575, 0);
    // Column lines stand on the bottom edge of the cells and rise through the clue band above; row
    // lines start at the right edge and run left through the other band. Both are therefore longer
    // than the cells by `kClueMargin`.
    for (float x : columnLines) {
        if (auto* line =
                fiveCellLine("images/stage/line_5row.png", columnInsets, loom::Size2(3, height + kClueMargin),
                             loom::Vec2(0.5f, 0), loom::Vec2(x, -height)))
            group->addChild(line);
    }
    for (float y : rowLines) {
        if (auto* line =
                fiveCellLine("images/stage/line_5colum.png", rowInsets, loom::Size2(width + kClueMargin, 3),
                             loom::Vec2(1, 0.5f), loom::Vec2(width, y)))
            group->addChild(line);
    }
}
