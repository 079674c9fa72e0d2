/*
 * Keeps a picture as one row-by-row array of four bytes per pixel and saves it through stb. Writes
 * outside the picture are dropped and rectangles are clipped, so drawing code may run over the
 * edges. Colours are stored without being multiplied by alpha, which both blending and the JPEG
 * conversion count on. Saving first makes the folders and reports failure if that or the write
 * fails.
 */
#include "Bitmap.h"

#include <algorithm>
#include <filesystem>

#include <stb/stb_image_write.h>

namespace gkt {

Bitmap::Bitmap(int width, int height, Rgba fill)
    : width_(width), height_(height), rgba_(static_cast<size_t>(width) * height * 4) {
    for (size_t i = 0; i < rgba_.size(); i += 4) {
        rgba_[i] = fill.r;
        rgba_[i + 1] = fill.g;
        rgba_[i + 2] = fill.b;
        rgba_[i + 3] = fill.a;
    }
}

// Unlike setPixel, this does not check its coordinates; they must lie inside the picture.
Rgba Bitmap::pixel(int x, int y) const {
    const uint8_t* p = &rgba_[(static_cast<size_t>(y) * width_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Bitmap::setPixel(int x, int y, Rgba c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &rgba_[(static_cast<size_t>(y) * width_ + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

void Bitmap::blendPixel(int x, int y, Rgba c, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const float alpha = std::clamp(coverage, 0.0f, 1.0f) * c.a / 255.0f;
    // Leaving here also keeps the division by the resulting alpha below from meeting zero.
    if (alpha <= 0.0f) return;
    uint8_t* p = &rgba_[(static_cast<size_t>(y) * width_ + x) * 4];
    const float below = p[3] / 255.0f;
    // Over a fully transparent pixel the result is the new colour itself with its own alpha. Over
    // an opaque one, 200 at half coverage on 100 gives 150.
    const float out = alpha + below * (1.0f - alpha);
    auto mix = [&](uint8_t top, uint8_t under) {
        return static_cast<uint8_t>((top * alpha + under * below * (1.0f - alpha)) / out + 0.5f);
    };
    p[0] = mix(c.r, p[0]);
    p[1] = mix(c.g, p[1]);
    p[2] = mix(c.b, p[2]);
    p[3] = static_cast<uint8_t>(out * 255.0f + 0.5f);
}

void Bitmap::fillRect(int x, int y, int w, int h, Rgba c) {
    for (int yy = std::max(0, y); yy < std::min(height_, y + h); ++yy)
        for (int xx = std::max(0, x); xx < std::min(width_, x + w); ++xx) setPixel(xx, yy, c);
}

// The border lies inside the box. Corners are painted twice, which changes nothing because
// fillRect overwrites instead of blending.
void Bitmap::strokeRect(int x, int y, int w, int h, int t, Rgba c) {
    fillRect(x, y, w, t, c);
    fillRect(x, y + h - t, w, t, c);
    fillRect(x, y, t, h, c);
    fillRect(x + w - t, y, t, h, c);
}

bool makeParentFolders(const std::string& path) {
    std::error_code error;
    const auto parent = std::filesystem::path(path).parent_path();
    // A bare file name has no parent and counts as success, as does a folder that already exists.
    if (!parent.empty()) std::filesystem::create_directories(parent, error);
    return !error;
}

bool Bitmap::savePng(const std::string& path) const {
    if (!makeParentFolders(path)) return false;
    return stbi_write_png(path.c_str(), width_, height_, 4, rgba_.data(), width_ * 4) != 0;
}

bool Bitmap::saveJpeg(const std::string& path, int quality) const {
    if (!makeParentFolders(path)) return false;
    std::vector<uint8_t> rgb(static_cast<size_t>(width_) * height_ * 3);
    for (size_t i = 0, j = 0; i < rgba_.size(); i += 4, j += 3) {
        // Transparent parts turn white rather than black.
        const float a = rgba_[i + 3] / 255.0f;
        for (int k = 0; k < 3; ++k) rgb[j + k] = static_cast<uint8_t>(rgba_[i + k] * a + 255.0f * (1.0f - a) + 0.5f);
    }
    return stbi_write_jpg(path.c_str(), width_, height_, 3, rgb.data(), quality) != 0;
}

}  // namespace gkt
