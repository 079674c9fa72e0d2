#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/services/ImageDecoder.h"

namespace loom {

// Writes RGBA pictures (rows from the top) as PNG: screenshots of the renderer and the golden
// pictures of the tests. The counterpart of ImageDecoder.
class ImageEncoder {
public:
    // False for an empty or malformed picture, or when the file cannot be written.
    static bool writePng(const std::string& path, const DecodedImage& image);
    // Empty for an empty or malformed picture.
    static std::vector<uint8_t> encodePng(const DecodedImage& image);
};

}  // namespace loom
