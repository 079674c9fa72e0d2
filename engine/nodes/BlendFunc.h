#pragma once

namespace loom {

// Factors of the colour blend, named as the graphics APIs name them.
enum class BlendFactor {
    ZERO,
    ONE,
    SRC_COLOR,
    ONE_MINUS_SRC_COLOR,
    SRC_ALPHA,
    ONE_MINUS_SRC_ALPHA,
    DST_COLOR,
    ONE_MINUS_DST_COLOR,
    DST_ALPHA,
    ONE_MINUS_DST_ALPHA,
};

// How a picture's pixels mix with what is already drawn: result = src x source + dst x destination.
// Pictures drawn into a mask use (DST_ALPHA, ONE_MINUS_DST_ALPHA) so they show only where the
// mask put alpha.
struct BlendFunc {
    BlendFactor src = BlendFactor::SRC_ALPHA;
    BlendFactor dst = BlendFactor::ONE_MINUS_SRC_ALPHA;

    static constexpr BlendFunc alphaNonPremultiplied() { return {}; }
    bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    bool operator!=(const BlendFunc& o) const { return !(*this == o); }
};

const char* blendFactorName(BlendFactor factor);

}  // namespace loom
