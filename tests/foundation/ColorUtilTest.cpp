/*
 * Checks how ColorUtil turns hex text and packed integers into colours, and how it scales them.
 * Expected values pin down truncation, clamping and which bytes are used.
 */
#include <gtest/gtest.h>

#include "foundation/ColorUtil.h"

namespace {

using loom::Rgb8;

// Empty text gives white, while text without a leading hex digit gives black. Sixteen digits must
// keep their low bytes, not saturate.
TEST(ColorUtilTest, ReadsLeadingHexDigitsOfAText) {
    struct Case {
        const char* text;
        Rgb8 expected;
    } cases[] = {
        {"", Rgb8(255, 255, 255)},
        {"ff8000", Rgb8(255, 128, 0)},
        {"FEFBDE", Rgb8(254, 251, 222)},
        {"zz", Rgb8(0, 0, 0)},
        {"ff80zz", Rgb8(0, 255, 128)},         // only the leading digits: 0xff80
        {"12345678", Rgb8(0x34, 0x56, 0x78)},  // only the low three bytes count
        {"123456789abcdef0", Rgb8(0xbc, 0xde, 0xf0)},
    };
    for (const Case& c : cases) EXPECT_EQ(ColorUtil::getHexStrToColor(c.text), c.expected) << c.text;
}

TEST(ColorUtilTest, UnpacksPackedColours) {
    EXPECT_EQ(ColorUtil::getHexToColor3B(0x823cbd), Rgb8(0x82, 0x3c, 0xbd));
    EXPECT_EQ(ColorUtil::getHexToColor3B(0xff823cbd), Rgb8(0x82, 0x3c, 0xbd));
    EXPECT_EQ(ColorUtil::getHexToColor4B(0x823cbd7f), loom::Rgba8(0x82, 0x3c, 0xbd, 0x7f));

    // Red, green and blue come from the top three bytes and alpha is fixed at 1, so 0x80 gives 128
    // / 255.
    const loom::RgbaF opaque = ColorUtil::getHexToColor4F(0xff800000);
    EXPECT_EQ(opaque, loom::RgbaF(1.0f, 128 / 255.0f, 0.0f, 1.0f));
    EXPECT_EQ(ColorUtil::getHexToColor4F(0xff8000ff), opaque);  // the low byte is ignored
}

// Products are cut, not rounded: 7 * 0.4 = 2.8 gives 2. Results are held within 0 to 255, so 200 *
// 2 gives 255.
TEST(ColorUtilTest, ScalesChannelsTruncatingWithinRange) {
    struct Case {
        Rgb8 color;
        float factor;
        Rgb8 expected;
    } cases[] = {
        {Rgb8(255, 128, 7), 0.4f, Rgb8(102, 51, 2)},
        {Rgb8(255, 255, 255), 1.0f, Rgb8(255, 255, 255)},
        {Rgb8(10, 20, 30), 0.0f, Rgb8(0, 0, 0)},
        {Rgb8(200, 100, 50), 2.0f, Rgb8(255, 200, 100)},  // brighter stays within a byte
        {Rgb8(200, 100, 50), -1.0f, Rgb8(0, 0, 0)},
    };
    for (const Case& c : cases) EXPECT_EQ(ColorUtil::getGrayScale(c.color, c.factor), c.expected) << c.factor;
    // Unpacks to 255, 128, 7 and then scales like the first case above.
    EXPECT_EQ(ColorUtil::getColorTo(0xff8007, 0.4f), Rgb8(102, 51, 2));
}

}  // namespace
