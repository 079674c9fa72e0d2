#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/services/FileUtils.h"
#include "engine/services/ImageDecoder.h"
#include "engine/services/ImageEncoder.h"

namespace gltest {

// Compares a screen with its golden picture in tests/render/golden/. Software drawing differs a
// little between machines (rounding in filtering and blending), so a pixel counts as changed only
// when a channel moves by more than kPixelTolerance, and a screen passes while fewer than
// kChangedShare of its pixels changed. On a failure the screen is written next to the build's
// test output as NAME.actual.png.
//
// To make the pictures again after the art or a screen changed:  scripts/golden
// (GK_UPDATE_GOLDEN=1 makes the tests write their screens over the golden pictures).
class GoldenImage {
public:
    static constexpr int kPixelTolerance = 24;
    static constexpr double kChangedShare = 0.005;

    static ::testing::AssertionResult matches(const std::string& name, const loom::DecodedImage& screen) {
        const std::string golden = std::string(GK_GOLDEN_DIR) + "/" + name + ".png";
        if (std::getenv("GK_UPDATE_GOLDEN")) {
            if (!loom::ImageEncoder::writePng(golden, screen))
                return ::testing::AssertionFailure() << "cannot write " << golden;
            return ::testing::AssertionSuccess() << "wrote " << golden;
        }
        const std::vector<uint8_t> bytes = loom::FileUtils::getInstance()->getDataFromFile(golden);
        const loom::DecodedImage expected = loom::ImageDecoder::decode(bytes);
        if (!expected.ok()) return failWith(name, screen) << "no golden picture " << golden;
        if (expected.width != screen.width || expected.height != screen.height)
            return failWith(name, screen) << "size " << screen.width << "x" << screen.height << " instead of "
                                          << expected.width << "x" << expected.height;
        long changed = 0;
        for (std::size_t i = 0; i + 3 < screen.rgba.size(); i += 4) {
            for (std::size_t c = 0; c < 3; ++c)
                if (std::abs(int(screen.rgba[i + c]) - int(expected.rgba[i + c])) > kPixelTolerance) {
                    ++changed;
                    break;
                }
        }
        const long pixels = long(screen.width) * screen.height;
        if (double(changed) <= kChangedShare * double(pixels)) return ::testing::AssertionSuccess();
        return failWith(name, screen) << changed << " of " << pixels << " pixels differ from " << golden;
    }

private:
    static ::testing::AssertionResult failWith(const std::string& name, const loom::DecodedImage& screen) {
        const std::string actual = std::filesystem::current_path().string() + "/" + name + ".actual.png";
        loom::ImageEncoder::writePng(actual, screen);
        return ::testing::AssertionFailure() << "(this screen: " << actual << ") ";
    }
};

}  // namespace gltest
