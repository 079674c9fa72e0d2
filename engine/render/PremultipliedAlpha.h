#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Types.h"
#include "engine/nodes/BlendFunc.h"

namespace loom {

// How alpha is handled on the graphics device, decided here once for the whole engine.
//
// - Everything the engine keeps is straight (not premultiplied) alpha: decoded pictures, node
//   colours, label colours, the blend functions nodes carry (the default is SRC_ALPHA,
//   ONE_MINUS_SRC_ALPHA) and the pixels read back from the screen or a render texture.
// - Everything on the device is premultiplied: pictures are premultiplied once, when they are
//   uploaded; vertex colours are premultiplied; frame buffers (the screen, render textures) hold
//   premultiplied colour, which is what blending into a transparent target produces anyway, so a
//   baked render texture draws exactly like the pictures it was baked from.
// - A node's blend function is used as it stands except for one factor: SRC_ALPHA as the source
//   factor becomes ONE, because premultiplied colour already carries its alpha. So the default
//   blend is ONE, ONE_MINUS_SRC_ALPHA ("over"), and the mask blend DST_ALPHA, ONE_MINUS_DST_ALPHA
//   of the board's painted cells and the jigsaw pieces keeps a picture only where a mask drew.
// - Reading back divides the colour by its alpha again.
namespace premultiplied {

inline BlendFunc deviceBlend(const BlendFunc& blend) {
    BlendFunc device = blend;
    if (device.src == BlendFactor::SRC_ALPHA) device.src = BlendFactor::ONE;
    return device;
}

// A straight colour as the device's vertex colour (0..1 each).
inline RgbaF vertexColor(float r, float g, float b, float a) {
    return RgbaF(r * a, g * a, b * a, a);
}

// RGBA8 pixels, in place.
inline void premultiply(std::vector<uint8_t>& rgba) {
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        unsigned a = rgba[i + 3];
        for (std::size_t c = 0; c < 3; ++c) rgba[i + c] = uint8_t((rgba[i + c] * a + 127) / 255);
    }
}

inline void unpremultiply(std::vector<uint8_t>& rgba) {
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        unsigned a = rgba[i + 3];
        if (a == 0 || a == 255) continue;
        for (std::size_t c = 0; c < 3; ++c) {
            unsigned v = (rgba[i + c] * 255 + a / 2) / a;
            rgba[i + c] = uint8_t(v > 255 ? 255 : v);
        }
    }
}

}  // namespace premultiplied
}  // namespace loom
