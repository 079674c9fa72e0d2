#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Pictures made on the spot with stb_image_write: PNG bytes of a given size, and files under the
// test's writable directory, which is added as the first asset search path so that image paths
// such as "images/common/default.png" find them.
class PictureFiles {
public:
    explicit PictureFiles(const std::string& root);

    // A PNG of width x height; pixel (x, y) holds (x, y, 128, 255) so a texture can be told apart.
    static std::vector<uint8_t> pngBytes(int width, int height);
    // Writes the PNG under the root at the relative path; false when it cannot be written.
    bool write(const std::string& relativePath, int width, int height) const;

private:
    std::string root_;
};
