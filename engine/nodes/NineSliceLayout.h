#pragma once

#include <array>

#include "engine/core/Types.h"

namespace loom {

// One of the nine pieces: where it is cut from the picture (pixels from the picture's top-left)
// and where it is drawn (node points, y up, from the bottom-left).
struct NineSlicePiece {
    Rect source;
    Rect target;
};

// Cuts a picture into nine pieces around its centre rectangle (the cap insets) and stretches them
// to a size: corners keep their size, edges stretch along one axis, the centre along both. When
// the size is smaller than the two borders together, the borders shrink in proportion and the
// centre vanishes. Pieces go row by row from the top-left: 0 1 2 / 3 4 5 / 6 7 8.
class NineSliceLayout {
public:
    // The centre rectangle clamped into the picture; an all-zero rectangle means the middle third.
    static Rect normaliseCapInsets(const Size2& picture, const Rect& capInsets);
    // `pictureOrigin` is where the picture starts in its texture (a frame of a sheet).
    static std::array<NineSlicePiece, 9> layout(const Vec2& pictureOrigin, const Size2& picture,
                                                const Rect& capInsets, const Size2& size);
};

}  // namespace loom
