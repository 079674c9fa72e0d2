/*
 * Makes picture files whose pixels are known in advance. gradientPixels fills a buffer from each
 * pixel's position, and the two writers create the parent directory and encode that buffer, with
 * four channels for PNG and three for JPEG.
 */
#include "EngineTestSupport.h"

#include <stb_image_write.h>

#include <filesystem>

namespace gktest {

std::vector<uint8_t> gradientPixels(int width, int height, int channels) {
    std::vector<uint8_t> pixels(std::size_t(width) * std::size_t(height) * std::size_t(channels));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p =
                &pixels[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * std::size_t(channels)];
            // Positions wrap at 256, so x = 256 reads as 0 again. There are four values, so
            // channels must not exceed 4.
            uint8_t values[4] = {uint8_t(x), uint8_t(y), 128, 255};
            for (int c = 0; c < channels; ++c) p[c] = values[c];
        }
    }
    return pixels;
}

namespace {
void makeParent(const std::string& file) {
    std::error_code ec;
    // The error is dropped here; if the directory is missing, the write that follows fails and
    // returns false.
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
}
}  // namespace

bool writePng(const std::string& file, int width, int height) {
    makeParent(file);
    auto pixels = gradientPixels(width, height, 4);
    // The last argument is the row length in bytes; rows are packed without padding.
    return stbi_write_png(file.c_str(), width, height, 4, pixels.data(), width * 4) != 0;
}

bool writeJpeg(const std::string& file, int width, int height) {
    makeParent(file);
    auto pixels = gradientPixels(width, height, 3);
    return stbi_write_jpg(file.c_str(), width, height, 3, pixels.data(), 95) != 0;
}

}  // namespace gktest
