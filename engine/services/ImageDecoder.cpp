#include "engine/services/ImageDecoder.h"

#include <png.h>
#include <stb_image.h>

#include <climits>

namespace loom {

namespace {

constexpr std::size_t kPngSignatureSize = 8;

bool isPng(const std::vector<uint8_t>& bytes) {
    return bytes.size() >= kPngSignatureSize && png_sig_cmp(bytes.data(), 0, kPngSignatureSize) == 0;
}

bool withinLimits(long long width, long long height) {
    return width > 0 && height > 0 && width <= ImageDecoder::kMaxSide && height <= ImageDecoder::kMaxSide &&
           width * height <= ImageDecoder::kMaxPixels;
}

// PNG goes through libpng: it checks every chunk (lengths, CRCs, the compressed stream) before it
// copies anything, and reads every colour type, bit depth and interlacing into plain RGBA.
class PngReader {
public:
    explicit PngReader(const std::vector<uint8_t>& bytes) {
        image_.version = PNG_IMAGE_VERSION;
        headerRead_ = png_image_begin_read_from_memory(&image_, bytes.data(), bytes.size()) != 0;
    }
    ~PngReader() { png_image_free(&image_); }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    bool readSize(int& width, int& height) const {
        if (!headerRead_ || image_.width > INT_MAX || image_.height > INT_MAX) return false;
        width = static_cast<int>(image_.width);
        height = static_cast<int>(image_.height);
        return width > 0 && height > 0;
    }

    DecodedImage decode() {
        DecodedImage decoded;
        int width = 0, height = 0;
        if (!readSize(width, height) || !withinLimits(width, height)) return decoded;
        image_.format = PNG_FORMAT_RGBA;
        // A 16-bit picture that says nothing of its gamma is read like an 8-bit one, as every
        // viewer shows it, rather than as linear light.
        image_.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
        std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image_));
        if (!png_image_finish_read(&image_, nullptr, pixels.data(), 0, nullptr)) return decoded;
        decoded.width = width;
        decoded.height = height;
        decoded.rgba = std::move(pixels);
        return decoded;
    }

private:
    png_image image_{};
    bool headerRead_ = false;
};

bool readOtherSize(const std::vector<uint8_t>& bytes, int& width, int& height) {
    if (bytes.size() > std::size_t(INT_MAX)) return false;
    int channels = 0;
    return stbi_info_from_memory(bytes.data(), int(bytes.size()), &width, &height, &channels) == 1 &&
           width > 0 && height > 0;
}

DecodedImage decodeOther(const std::vector<uint8_t>& bytes) {
    DecodedImage image;
    int width = 0, height = 0;
    if (!readOtherSize(bytes, width, height) || !withinLimits(width, height)) return image;
    int channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), int(bytes.size()), &width, &height, &channels, 4);
    if (!pixels) return image;
    image.width = width;
    image.height = height;
    image.rgba.assign(pixels, pixels + std::size_t(width) * std::size_t(height) * 4);
    stbi_image_free(pixels);
    return image;
}

}  // namespace

bool ImageDecoder::readSize(const std::vector<uint8_t>& bytes, int& width, int& height) {
    width = height = 0;
    if (bytes.empty()) return false;
    const bool read = isPng(bytes) ? PngReader(bytes).readSize(width, height) : readOtherSize(bytes, width, height);
    if (!read) width = height = 0;
    return read;
}

DecodedImage ImageDecoder::decode(const std::vector<uint8_t>& bytes) {
    if (bytes.empty()) return DecodedImage();
    return isPng(bytes) ? PngReader(bytes).decode() : decodeOther(bytes);
}

}  // namespace loom
