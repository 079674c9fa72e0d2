/*
 * Creates textures with or without pixels and reads single pixels back. Pixel data is either
 * absent or exactly four bytes per pixel, which `pixelAt` relies on when it indexes.
 */
#include "engine/services/Texture.h"

namespace loom {

Texture* Texture::create(const std::string& key, int width, int height, std::vector<uint8_t> rgba) {
    // Widened before multiplying, so large sizes do not overflow `int`.
    if (width <= 0 || height <= 0 || rgba.size() != std::size_t(width) * std::size_t(height) * 4)
        return nullptr;
    auto* texture = new (std::nothrow) Texture();
    if (!texture) return nullptr;
    texture->key_ = key;
    texture->width_ = width;
    texture->height_ = height;
    texture->rgba_ = std::move(rgba);
    return finishCreate(texture, true);
}

Texture* Texture::createBlank(const std::string& key, int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    auto* texture = new (std::nothrow) Texture();
    if (!texture) return nullptr;
    texture->key_ = key;
    texture->width_ = width;
    texture->height_ = height;
    return finishCreate(texture, true);
}

Rgba8 Texture::pixelAt(int x, int y) const {
    if (rgba_.empty() || x < 0 || y < 0 || x >= width_ || y >= height_) return Rgba8(0, 0, 0, 0);
    // Rows lie one after another from the top: in a texture 4 wide, pixel (1, 2) starts at byte (2
    // * 4 + 1) * 4 = 36.
    std::size_t at = (std::size_t(y) * std::size_t(width_) + std::size_t(x)) * 4;
    return Rgba8(rgba_[at], rgba_[at + 1], rgba_[at + 2], rgba_[at + 3]);
}

}  // namespace loom
