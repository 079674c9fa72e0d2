#include "engine/services/ImageDecoder.h"

#include <stb_image.h>

#include <climits>

namespace loom {

bool ImageDecoder::readSize(const std::vector<uint8_t>& bytes, int& width, int& height) {
    width = height = 0;
    if (bytes.empty() || bytes.size() > std::size_t(INT_MAX)) return false;
    int channels = 0;
    return stbi_info_from_memory(bytes.data(), int(bytes.size()), &width, &height, &channels) == 1 &&
           width > 0 && height > 0;
}

DecodedImage ImageDecoder::decode(const std::vector<uint8_t>& bytes) {
    DecodedImage image;
    int width = 0, height = 0;
    if (!readSize(bytes, width, height)) return image;
    if (width > kMaxSide || height > kMaxSide || (long long)width * height > kMaxPixels) return image;
    int channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), int(bytes.size()), &width, &height, &channels, 4);
    if (!pixels) return image;
    image.width = width;
    image.height = height;
    image.rgba.assign(pixels, pixels + std::size_t(width) * std::size_t(height) * 4);
    stbi_image_free(pixels);
    return image;
}

}  // namespace loom
