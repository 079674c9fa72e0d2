#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gkt {

struct Rgba {
    uint8_t r, g, b, a;
};

// An RGBA picture in memory, written out as PNG or JPEG. Every generator draws into one.
class Bitmap {
public:
    Bitmap(int width, int height, Rgba fill = {0, 0, 0, 0});

    int width() const { return width_; }
    int height() const { return height_; }
    Rgba pixel(int x, int y) const;
    void setPixel(int x, int y, Rgba colour);
    // Draws `colour` over the pixel with `coverage` (0..1) times its alpha.
    void blendPixel(int x, int y, Rgba colour, float coverage);
    void fillRect(int x, int y, int w, int h, Rgba colour);
    void strokeRect(int x, int y, int w, int h, int thickness, Rgba colour);

    // Both create missing parent folders. JPEG drops the alpha channel.
    bool savePng(const std::string& path) const;
    bool saveJpeg(const std::string& path, int quality = 90) const;

private:
    int width_;
    int height_;
    std::vector<uint8_t> rgba_;
};

// Creates the folders above a file path.
bool makeParentFolders(const std::string& path);

}  // namespace gkt
