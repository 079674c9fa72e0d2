/*
 * Maps each blend factor to its enumerator's spelling, returned as a string literal that the
 * caller must not free.
 */
#include "engine/nodes/BlendFunc.h"

namespace loom {

const char* blendFactorName(BlendFactor factor) {
    // Without a default case, compilers that check enum switches can warn when a new factor has no
    // name.
    switch (factor) {
        case BlendFactor::ZERO:
            return "ZERO";
        case BlendFactor::ONE:
            return "ONE";
        case BlendFactor::SRC_COLOR:
            return "SRC_COLOR";
        case BlendFactor::ONE_MINUS_SRC_COLOR:
            return "ONE_MINUS_SRC_COLOR";
        case BlendFactor::SRC_ALPHA:
            return "SRC_ALPHA";
        case BlendFactor::ONE_MINUS_SRC_ALPHA:
            return "ONE_MINUS_SRC_ALPHA";
        case BlendFactor::DST_COLOR:
            return "DST_COLOR";
        case BlendFactor::ONE_MINUS_DST_COLOR:
            return "ONE_MINUS_DST_COLOR";
        case BlendFactor::DST_ALPHA:
            return "DST_ALPHA";
        case BlendFactor::ONE_MINUS_DST_ALPHA:
            return "ONE_MINUS_DST_ALPHA";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "?";
}

}  // namespace loom
