/*
 * Makes PNG pictures of a chosen size under a root folder that it adds to the FileUtils search
 * paths. write asks pngBytes for the encoded picture, which stb hands over through appendBytes,
 * and stores it in a file.
 */
#include "PictureFiles.h"

#include <stb_image_write.h>

#include <filesystem>
#include <fstream>

#include "engine/services/FileUtils.h"

namespace {

// Appends instead of assigning, so the picture is whole even if it arrives in pieces.
void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

PictureFiles::PictureFiles(const std::string& root) : root_(root) {
    loom::FileUtils::getInstance()->addSearchPath(root_, true);
}

std::vector<uint8_t> PictureFiles::pngBytes(int width, int height) {
    std::vector<uint8_t> pixels(std::size_t(width) * std::size_t(height) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &pixels[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
            // Red and green hold the position modulo 256, so x = 300 gives red 44.
            p[0] = uint8_t(x);
            p[1] = uint8_t(y);
            p[2] = 128;
            p[3] = 255;
        }
    }
    std::vector<uint8_t> encoded;
    stbi_write_png_to_func(appendBytes, &encoded, width, height, 4, pixels.data(), width * 4);
    return encoded;
}

bool PictureFiles::write(const std::string& relativePath, int width, int height) const {
    const std::filesystem::path file = std::filesystem::path(root_) / relativePath;
    std::error_code ec;
    // An error here is not reported directly: without the folder the stream cannot open, and write
    // returns false.
    std::filesystem::create_directories(file.parent_path(), ec);
    const std::vector<uint8_t> bytes = pngBytes(width, height);
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return !bytes.empty() && bool(out);
}
