#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace loom {

// What a renderer keeps of a texture on the graphics device (its name there, a frame buffer for a
// render target). The texture owns it, so it is released when the last holder of the texture
// (the texture cache, a sprite) lets go.
class TextureHandle {
public:
    virtual ~TextureHandle() = default;
};

// A picture the scene can show: its size in pixels and, for decoded images, its pixels as RGBA
// rows from the top. A render target's texture has a size and no pixels until a renderer draws.
// Sprites, nine-slices and particle systems hold it; the texture cache shares it by key.
class Texture : public Ref {
public:
    // Takes decoded RGBA pixels (width x height x 4 bytes); null when the sizes do not match.
    static Texture* create(const std::string& key, int width, int height, std::vector<uint8_t> rgba);
    // A texture with a size and no pixels (render targets).
    static Texture* createBlank(const std::string& key, int width, int height);

    // The path or URL it was added under, or the render target's name.
    const std::string& getKey() const { return key_; }
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size2 getContentSize() const { return Size2(float(width_), float(height_)); }
    bool hasPixels() const { return !rgba_.empty(); }
    const std::vector<uint8_t>& getPixels() const { return rgba_; }
    // The pixel at (x, y) counted from the top-left; transparent black outside or without pixels.
    Rgba8 pixelAt(int x, int y) const;

    // The renderer's copy on the graphics device, made when the texture is first drawn.
    TextureHandle* getDeviceHandle() const { return device_.get(); }
    void setDeviceHandle(std::unique_ptr<TextureHandle> handle) { device_ = std::move(handle); }

private:
    Texture() = default;
    std::string key_;
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> rgba_;
    std::unique_ptr<TextureHandle> device_;
};

}  // namespace loom
