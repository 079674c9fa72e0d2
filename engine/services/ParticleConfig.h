#pragma once

#include <string>

#include "engine/core/Types.h"

namespace loom {

// The fields of a particle file. The file is an XML property list:
//
//   <plist version="1.0"><dict>
//     <key>duration</key><real>2.5</real>
//     <key>maxParticles</key><integer>120</integer>
//     <key>startColor</key><string>1 0.8 0.2 1</string>
//     ...
//   </dict></plist>
//
// Each <key> is followed by its value: <real>, <integer>, <string>, <true/> or <false/>. Keys read
// (numbers may be written as <real> or <integer>):
//   "duration"          seconds the system emits; -1 for ever
//   "maxParticles"      most particles alive at once (negative reads as 0)
//   "emissionRate"      particles per second
//   "lifespan", "lifespanVariance"   seconds a particle lives, +/- variance
//   "angle", "angleVariance"         emission direction in degrees (0 = right, counter-clockwise)
//   "speed", "speedVariance"         points per second
//   "gravityX", "gravityY"           points per second squared
//   "startSize", "startSizeVariance", "endSize"   points
//   "startColor", "endColor"         strings "r g b a", each 0..1 (values outside are clamped;
//                                     "r g b" means alpha 1)
//   "sourceVarianceX", "sourceVarianceY"          how far from the centre particles are born
//   "textureFile"       optional picture path (an asset path like any other picture)
// Unknown keys, values of the wrong kind and numbers that are not finite are ignored; the field
// then keeps its default (duration -1, colours opaque white, everything else 0).
struct ParticleConfig {
    float duration = -1;
    int maxParticles = 0;
    float emissionRate = 0;
    float lifespan = 0, lifespanVariance = 0;
    float angle = 0, angleVariance = 0;
    float speed = 0, speedVariance = 0;
    float gravityX = 0, gravityY = 0;
    float startSize = 0, startSizeVariance = 0, endSize = 0;
    RgbaF startColor{1, 1, 1, 1};
    RgbaF endColor{1, 1, 1, 1};
    float sourceVarianceX = 0, sourceVarianceY = 0;
    std::string textureFile;

    // Reads the file's text; false when it is no property list with a dictionary.
    static bool parse(const std::string& xml, ParticleConfig& out);
    // Reads an asset file; false when it is missing, empty or unreadable.
    static bool load(const std::string& path, ParticleConfig& out);
};

}  // namespace loom
