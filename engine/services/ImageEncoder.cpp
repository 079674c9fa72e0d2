/*
 * Encodes RGBA pixels as PNG in memory and, for writePng, only then opens the file, so a picture
 * that cannot be encoded leaves an existing file untouched.
 */
#include "engine/services/ImageEncoder.h"

#include <stb_image_write.h>

#include <fstream>

namespace loom {

namespace {
// The encoder reads width * height * 4 bytes without knowing the buffer's length; a 2 x 3 picture
// must hold exactly 24.
bool wellFormed(const DecodedImage& image) {
    return image.ok() && image.rgba.size() == std::size_t(image.width) * std::size_t(image.height) * 4;
}

// Appends, so the result is right however many pieces the encoder hands over.
void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}
}  // namespace

std::vector<uint8_t> ImageEncoder::encodePng(const DecodedImage& image) {
    std::vector<uint8_t> png;
    if (!wellFormed(image)) return png;
    if (!stbi_write_png_to_func(appendBytes, &png, image.width, image.height, 4, image.rgba.data(), image.width * 4))
        png.clear();
    return png;
}

bool ImageEncoder::writePng(const std::string& path, const DecodedImage& image) {
    std::vector<uint8_t> png = encodePng(image);
    if (png.empty()) return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    return bool(out);
}

}  // namespace loom
