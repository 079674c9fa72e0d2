/*
 * Works out where to cut a picture and where to draw the nine parts. The cap insets are first
 * brought inside the picture, which gives three source lengths per axis. Each axis is then split
 * separately into target lengths, and a double loop pairs the two sets while source rows run down
 * and target rows run up.
 */
#include "engine/nodes/NineSliceLayout.h"

#include <algorithm>

namespace loom {

namespace {
float clampTo(float v, float lo, float hi) {
    return std::min(std::max(v, lo), hi);
}

// Splits a target length into (first border, centre, last border).
void splitAxis(float first, float last, float target, float out[3]) {
    target = std::max(target, 0.0f);
    float borders = first + last;
    if (borders > target) {
        // Borders 30 and 10 in a target of 20 give k = 0.5, so they become 15 and 5.
        float k = borders > 0 ? target / borders : 0;
        out[0] = first * k;
        out[1] = 0;
        out[2] = last * k;
    } else {
        out[0] = first;
        out[1] = target - borders;
        out[2] = last;
    }
}
}  // namespace

Rect NineSliceLayout::normaliseCapInsets(const Size2& picture, const Rect& caps) {
    if (caps.origin.x == 0 && caps.origin.y == 0 && caps.size.width == 0 && caps.size.height == 0)
        return Rect(picture.width / 3, picture.height / 3, picture.width / 3, picture.height / 3);
    float x = clampTo(caps.origin.x, 0, picture.width);
    float y = clampTo(caps.origin.y, 0, picture.height);
    // The limit uses the clamped x, so it cannot go negative: in a picture 90 wide, x 60 and width
    // 50 become width 30.
    float w = clampTo(caps.size.width, 0, picture.width - x);
    float h = clampTo(caps.size.height, 0, picture.height - y);
    return Rect(x, y, w, h);
}

std::array<NineSlicePiece, 9> NineSliceLayout::layout(const Vec2& origin, const Size2& picture,
                                                      const Rect& capInsets, const Size2& size) {
    Rect c = normaliseCapInsets(picture, capInsets);
    float srcX[3] = {c.origin.x, c.size.width, picture.width - c.origin.x - c.size.width};
    float srcY[3] = {c.origin.y, c.size.height, picture.height - c.origin.y - c.size.height};  // top down
    float dstX[3], dstY[3];
    splitAxis(srcX[0], srcX[2], size.width, dstX);
    splitAxis(srcY[0], srcY[2], size.height, dstY);

    std::array<NineSlicePiece, 9> pieces;
    float sy = origin.y;
    float ty = std::max(size.height, 0.0f);  // the top row is drawn at the top of the node
    for (int row = 0; row < 3; ++row) {
        float sx = origin.x, tx = 0;
        // Subtracted before use because a target is placed by its bottom edge: height 100 with
        // rows 20, 50 and 30 gives 80, 30 and 0.
        ty -= dstY[row];
        for (int column = 0; column < 3; ++column) {
            NineSlicePiece& piece = pieces[std::size_t(row * 3 + column)];
            piece.source = Rect(sx, sy, srcX[column], srcY[row]);
            piece.target = Rect(tx, ty, dstX[column], dstY[row]);
            sx += srcX[column];
            tx += dstX[column];
        }
        sy += srcY[row];
    }
    return pieces;
}

}  // namespace loom
