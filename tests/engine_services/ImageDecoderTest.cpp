#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/services/ImageDecoder.h"

namespace {

std::vector<uint8_t> fixture(const std::string& name) {
    std::ifstream in(std::string(GK_FIXTURES_DIR) + "/pictures/" + name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Rgba {
    int r, g, b, a;
};

Rgba pixelAt(const loom::DecodedImage& image, int x, int y) {
    const std::size_t at = (static_cast<std::size_t>(y) * image.width + x) * 4;
    return {image.rgba[at], image.rgba[at + 1], image.rgba[at + 2], image.rgba[at + 3]};
}

// Every kind of PNG the pack, the server and the social network may send comes out as RGBA rows
// from the top, and so do JPEG pictures.
TEST(ImageDecoderTest, EveryKindOfPictureDecodesToRgba) {
    const struct {
        const char* file;
        int width, height;
        int x, y;
        Rgba expected;
    } cases[] = {
        {"rgba_2x2.png", 2, 2, 1, 0, {0, 255, 0, 128}},
        {"rgb_3x1.png", 3, 1, 2, 0, {7, 8, 9, 255}},
        {"gray_4x2.png", 4, 2, 1, 1, {128, 128, 128, 255}},
        {"gray_alpha_1x1.png", 1, 1, 0, 0, {200, 200, 200, 100}},
        {"gray1bit_8x1.png", 8, 1, 1, 0, {0, 0, 0, 255}},
        {"palette_trns_2x2.png", 2, 2, 0, 0, {255, 0, 0, 0}},
        {"palette_trns_2x2.png", 2, 2, 1, 0, {0, 0, 255, 255}},
        {"rgb16_1x1.png", 1, 1, 0, 0, {255, 0, 128, 255}},
        {"interlaced_2x2.png", 2, 2, 1, 1, {100, 110, 120, 255}},
        {"split_idat_4x4.png", 4, 4, 3, 3, {60, 61, 62, 63}},
        // A data chunk of no bytes is allowed; the picture is in the chunks that follow.
        {"zero_length_first_data_chunk.png", 2, 1, 1, 0, {4, 5, 6, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::vector<uint8_t> bytes = fixture(c.file);
        int width = 0, height = 0;
        EXPECT_TRUE(loom::ImageDecoder::readSize(bytes, width, height));
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        const loom::DecodedImage image = loom::ImageDecoder::decode(bytes);
        ASSERT_TRUE(image.ok());
        ASSERT_EQ(image.rgba.size(), static_cast<std::size_t>(c.width * c.height * 4));
        const Rgba pixel = pixelAt(image, c.x, c.y);
        EXPECT_EQ(pixel.r, c.expected.r);
        EXPECT_EQ(pixel.g, c.expected.g);
        EXPECT_EQ(pixel.b, c.expected.b);
        EXPECT_EQ(pixel.a, c.expected.a);
    }
    for (const char* jpeg : {"rgb_8x8.jpg", "gray_4x4.jpg"}) {
        SCOPED_TRACE(jpeg);
        const loom::DecodedImage image = loom::ImageDecoder::decode(fixture(jpeg));
        ASSERT_TRUE(image.ok());
        EXPECT_EQ(pixelAt(image, 0, 0).a, 255);
    }
}

// A PNG whose bytes were changed on the way fails its checks and gives nothing, wherever the
// change is: in a chunk's length, its check sum, or the compressed pixels.
TEST(ImageDecoderTest, ABrokenPngGivesNothing) {
    const std::vector<uint8_t> good = fixture("split_idat_4x4.png");
    ASSERT_TRUE(loom::ImageDecoder::decode(good).ok());
    const std::size_t firstData = 8 + 25;  // signature, then the 25 bytes of the header chunk
    const struct {
        const char* name;
        std::size_t at;
    } changes[] = {
        {"the header's check sum", 8 + 21},
        {"a data chunk's length", firstData + 2},
        {"the compressed pixels", firstData + 10},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        std::vector<uint8_t> broken = good;
        broken[change.at] ^= 0x5A;
        EXPECT_FALSE(loom::ImageDecoder::decode(broken).ok());
    }
    std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    EXPECT_FALSE(loom::ImageDecoder::decode(cut).ok());
}

// A JPEG whose data the decoder cannot take whole gives nothing, rather than a picture partly made
// of whatever memory held: cut short, or a table its scan needs left undefined.
TEST(ImageDecoderTest, ABrokenJpegGivesNothing) {
    const std::vector<uint8_t> good = fixture("rgb_8x8.jpg");
    ASSERT_TRUE(loom::ImageDecoder::decode(good).ok());
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"cut short", std::vector<uint8_t>(good.begin(), good.end() - 40)},
        {"a table left undefined", fixture("jpeg_with_a_table_left_undefined.jpg")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(loom::ImageDecoder::decode(c.bytes).ok());
    }
}

// Only PNG and JPEG are pictures here; the bytes of any other format are not.
TEST(ImageDecoderTest, OtherFormatsAreNoPictures) {
    const std::vector<uint8_t> bitmap = {'B', 'M', 58, 0, 0, 0, 0, 0, 0,  0, 54, 0, 0, 0, 40, 0, 0,   0, 1, 0,
                                         0,   0,   1,  0, 0, 0, 1, 0, 24, 0, 0,  0, 0, 0, 4,  0, 0,   0, 0, 0,
                                         0,   0,   0,  0, 0, 0, 0, 0, 0,  0, 0,  0, 0, 0, 0,  0, 255, 0};
    const std::vector<uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0,   0, 0, ',', 0,
                                      0,   0,   0,   1,   0,   1,   0, 0, 2, 2, 'D', 1, 0, ';'};
    for (const auto& bytes : {bitmap, gif, std::vector<uint8_t>{}}) {
        int width = -1, height = -1;
        EXPECT_FALSE(loom::ImageDecoder::readSize(bytes, width, height));
        EXPECT_EQ(width, 0);
        EXPECT_FALSE(loom::ImageDecoder::decode(bytes).ok());
    }
}

}  // namespace
