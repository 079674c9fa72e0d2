/*
 * Picks a reader by the leading bytes and turns PNG or JPEG data into RGBA pixels. Each reader
 * parses the header in its constructor and remembers whether that worked. Its readSize answers
 * from that result, and its decode passes through readSize and withinLimits before it allocates a
 * pixel buffer. A reader works straight on the caller's bytes and holds library state that its
 * destructor releases, so it lives for a single call. A failure at any stage gives false or an
 * empty DecodedImage, not a partly filled picture.
 */
#include "engine/services/ImageDecoder.h"

#include <png.h>
#include <turbojpeg.h>

#include <climits>

namespace loom {

namespace {

constexpr std::size_t kPngSignatureSize = 8;

bool isPng(const std::vector<uint8_t>& bytes) {
    return bytes.size() >= kPngSignatureSize && png_sig_cmp(bytes.data(), 0, kPngSignatureSize) == 0;
}

// The sides are tested before the product, so the product stays small enough for long long. For
// example 8192 x 2048 is exactly 16777216 pixels and passes, while 8192 x 2049 passes the side
// test but fails the pixel test.
bool withinLimits(long long width, long long height) {
    return width > 0 && height > 0 && width <= ImageDecoder::kMaxSide && height <= ImageDecoder::kMaxSide &&
           width * height <= ImageDecoder::kMaxPixels;
}

// PNG goes through libpng: it checks every chunk (lengths, CRCs, the compressed stream) before it
// copies anything, and reads every colour type, bit depth and interlacing into plain RGBA.
class PngReader {
public:
    explicit PngReader(const std::vector<uint8_t>& bytes) {
        // libpng refuses a png_image whose version is not set; its other fields must start as
        // zero, which the member's initialiser sees to.
        image_.version = PNG_IMAGE_VERSION;
        headerRead_ = png_image_begin_read_from_memory(&image_, bytes.data(), bytes.size()) != 0;
    }
    ~PngReader() { png_image_free(&image_); }
    // A copy would share the libpng state and free it twice.
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    bool readSize(int& width, int& height) const {
        // libpng holds the sides as unsigned 32-bit values, so larger ones would turn negative in
        // the casts below.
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
        // The size macro reads the format, so the format has to be set first: with four bytes a
        // pixel, 10 x 5 needs 200 bytes.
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

bool isJpeg(const std::vector<uint8_t>& bytes) {
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

// JPEG goes through libjpeg-turbo; a warning about the data (a table missing, the stream cut
// short) fails the picture rather than leaving parts of it undecided.
class JpegReader {
public:
    explicit JpegReader(const std::vector<uint8_t>& bytes) : bytes_(bytes), handle_(tjInitDecompress()) {
        int subsampling = 0, colorspace = 0;
        // unsigned long has 32 bits on some platforms; the comparison keeps the cast below from
        // cutting the length short.
        headerRead_ = handle_ && bytes.size() <= static_cast<std::size_t>(ULONG_MAX) &&
                      tjDecompressHeader3(handle_, bytes.data(), static_cast<unsigned long>(bytes.size()),
                                          &width_, &height_, &subsampling, &colorspace) == 0;
    }
    ~JpegReader() {
        if (handle_) tjDestroy(handle_);
    }
    JpegReader(const JpegReader&) = delete;
    JpegReader& operator=(const JpegReader&) = delete;

    bool readSize(int& width, int& height) const {
        if (!headerRead_ || width_ <= 0 || height_ <= 0) return false;
        width = width_;
        height = height_;
        return true;
    }

    DecodedImage decode() {
        DecodedImage decoded;
        int width = 0, height = 0;
        if (!readSize(width, height) || !withinLimits(width, height)) return decoded;
        // Widened before multiplying; the largest picture allowed takes 67108864 bytes.
        std::vector<uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
        // A pitch of 0 means rows packed without padding, which matches the buffer's size.
        if (tjDecompress2(handle_, bytes_.data(), static_cast<unsigned long>(bytes_.size()), pixels.data(),
                          width, 0, height, TJPF_RGBA, TJFLAG_STOPONWARNING) != 0)
            return decoded;
        decoded.width = width;
        decoded.height = height;
        decoded.rgba = std::move(pixels);
        return decoded;
    }

private:
    // A reference, not a copy: decode reads the bytes again after the constructor has read the
    // header, so they must outlive the reader.
    const std::vector<uint8_t>& bytes_;
    tjhandle handle_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    bool headerRead_ = false;
};

}  // namespace

// The limits are not applied here, so an oversized picture still reports its sides although decode
// refuses it.
bool ImageDecoder::readSize(const std::vector<uint8_t>& bytes, int& width, int& height) {
    width = height = 0;
    bool read = false;
    if (isPng(bytes))
        read = PngReader(bytes).readSize(width, height);
    else if (isJpeg(bytes))
        read = JpegReader(bytes).readSize(width, height);
    // A reader may have stored a side before it returned false, so both are cleared again.
    if (!read) width = height = 0;
    return read;
}

DecodedImage ImageDecoder::decode(const std::vector<uint8_t>& bytes) {
    if (isPng(bytes)) return PngReader(bytes).decode();
    if (isJpeg(bytes)) return JpegReader(bytes).decode();
    return DecodedImage();
}

}  // namespace loom
