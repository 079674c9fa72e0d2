#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace loom {

// An image turned into RGBA pixels, rows from the top.
struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    bool ok() const { return width > 0 && height > 0 && !rgba.empty(); }
};

// Decodes PNG (libpng) and JPEG (libjpeg-turbo) from bytes in memory; any other bytes are no
// picture. Pictures may come from the network, so the header is checked first and anything larger
// than the limits is refused before a pixel buffer is allocated. Used by the texture cache.
class ImageDecoder {
public:
    static constexpr int kMaxSide = 8192;
    static constexpr long long kMaxPixels = 4096LL * 4096LL;

    // Width and height from the header alone; false when the bytes are no image it can read.
    static bool readSize(const std::vector<uint8_t>& bytes, int& width, int& height);
    // Empty result (ok() false) for undecodable, empty or oversized input.
    static DecodedImage decode(const std::vector<uint8_t>& bytes);
};

}  // namespace loom
