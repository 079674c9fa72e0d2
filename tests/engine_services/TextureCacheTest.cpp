/*
 * Checks that the texture cache decodes pictures, hands out one shared texture for each key, and
 * caches nothing when decoding fails. Pictures come in either by file path or as bytes stored
 * under a key chosen by the caller, such as a URL. The tests write small PNG and JPEG files, load
 * them, and compare pointers, sizes and single pixels. The last part covers lifetime: removal from
 * the cache, references held outside it, and what a reset of the director leaves behind.
 */
#include "EngineTestSupport.h"

namespace {

using loom::TextureCache;

class TextureCacheTest : public gktest::EngineTest {
protected:
    TextureCache* cache() { return TextureCache::getInstance(); }
};

TEST_F(TextureCacheTest, PicturesMadeHereHaveTheirRealSizes) {
    ASSERT_TRUE(gktest::writePng(path("images/board.png"), 84, 51));
    ASSERT_TRUE(gktest::writeJpeg(path("images/puzzle/bg/10.jpg"), 64, 40));
    struct Case {
        const char* file;
        int width, height;
    };
    for (const Case& c : {Case{"images/board.png", 84, 51}, Case{"images/puzzle/bg/10.jpg", 64, 40}}) {
        SCOPED_TRACE(c.file);
        loom::Texture* texture = cache()->addImage(c.file);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->getPixelsWide(), c.width);
        EXPECT_EQ(texture->getPixelsHigh(), c.height);
        EXPECT_EQ(texture->getKey(), c.file);
        EXPECT_EQ(cache()->getTextureForKey(c.file), texture);
        // The second load must return the same pointer and not just an equal picture.
        EXPECT_EQ(cache()->addImage(c.file), texture) << "decoded once, shared after";
    }
}

TEST_F(TextureCacheTest, PixelsAreRowsFromTheTopLeft) {
    ASSERT_TRUE(gktest::writePng(path("grid.png"), 20, 10));
    loom::Texture* texture = cache()->addImage("grid.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->pixelAt(0, 0), loom::Rgba8(0, 0, 128, 255));
    EXPECT_EQ(texture->pixelAt(19, 9), loom::Rgba8(19, 9, 128, 255));
    // Column 20 is one past the last. Reading outside the picture gives transparent black and must
    // not run on into the next row, whose first pixel would be (0, 1, 128, 255).
    EXPECT_EQ(texture->pixelAt(20, 0), loom::Rgba8(0, 0, 0, 0));
}

TEST_F(TextureCacheTest, MissingOrUnreadablePicturesGiveNullAndAreNotCached) {
    writeFile("images/not-a-picture.png", "this is text");
    writeFile("images/empty.png", "");
    // This is a valid PNG, one pixel wider than the decoder accepts, so it can only be refused for
    // its size. A height of 1 keeps the file small.
    ASSERT_TRUE(gktest::writePng(path("images/huge.png"), loom::ImageDecoder::kMaxSide + 1, 1));
    for (const char* file : {"images/missing.png", "images/not-a-picture.png", "images/empty.png",
                             "images/huge.png", "../outside.png", ""}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(cache()->addImage(file), nullptr);
        EXPECT_FALSE(cache()->hasTexture(file));
    }
    // The total also catches a failed picture that was stored under some other key.
    EXPECT_EQ(cache()->getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, DownloadedBytesAreCachedUnderTheirUrl) {
    ASSERT_TRUE(gktest::writePng(path("photo.png"), 50, 50));
    auto bytes = loom::FileUtils::getInstance()->getDataFromFile("photo.png");
    // The address only serves as the cache key; the bytes come from the file written above.
    const std::string url = "https://graph.example/123/picture?type=square";

    loom::Texture* first = cache()->addImageData(bytes, url);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cache()->getTextureForKey(url), first);
    EXPECT_EQ(first->getContentSize(), loom::Size2(50, 50));

    // Garbage does not replace a good picture.
    EXPECT_EQ(cache()->addImageData({1, 2, 3}, url), nullptr);
    EXPECT_EQ(cache()->getTextureForKey(url), first);

    ASSERT_TRUE(gktest::writeJpeg(path("photo2.jpg"), 30, 20));
    // Unlike garbage, a readable picture replaces the old one under the same key, and the width of
    // 30 instead of 50 tells them apart. Nothing here holds a reference to first, so it must not
    // be used from this point on.
    loom::Texture* second =
        cache()->addImageData(loom::FileUtils::getInstance()->getDataFromFile("photo2.jpg"), url);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(cache()->getTextureForKey(url)->getPixelsWide(), 30);

    cache()->removeTextureForKey(url);
    EXPECT_FALSE(cache()->hasTexture(url));
}

TEST_F(TextureCacheTest, ATextureHeldElsewhereOutlivesItsRemoval) {
    ASSERT_TRUE(gktest::writePng(path("held.png"), 8, 8));
    // The RefPtr keeps its own reference, so removal ends the cache's share and not the texture.
    loom::RefPtr<loom::Texture> held = cache()->addImage("held.png");
    cache()->removeTexture(held.get());
    EXPECT_FALSE(cache()->hasTexture("held.png"));
    EXPECT_EQ(held->getPixelsWide(), 8);
}

// The fuzz targets start the game afresh for every input; the pictures of the pack may stay, nothing
// else may.
TEST_F(TextureCacheTest, OnlyPicturesOfFilesMayOutliveAReset) {
    ASSERT_TRUE(gktest::writePng(path("kept.png"), 8, 8));
    ASSERT_TRUE(gktest::writePng(path("replaced.png"), 4, 4));
    const auto bytes = loom::FileUtils::getInstance()->getDataFromFile("kept.png");
    // With keep off, the reset must drop everything. With keep on, kept.png alone may stay, which
    // is why the check below compares hasTexture directly with keep.
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        cache()->keepFilePicturesOnReset(keep);
        ASSERT_NE(cache()->addImage("kept.png"), nullptr);
        ASSERT_NE(cache()->addImage("replaced.png"), nullptr);
        // Bytes from elsewhere under a file's name are no longer that file's picture.
        ASSERT_NE(cache()->addImageData(bytes, "replaced.png"), nullptr);
        ASSERT_NE(cache()->addImageData(bytes, "https://photo.example/1"), nullptr);
        loom::Director::reset();
        EXPECT_EQ(cache()->hasTexture("kept.png"), keep);
        EXPECT_FALSE(cache()->hasTexture("replaced.png"));
        EXPECT_FALSE(cache()->hasTexture("https://photo.example/1"));
    }
    // The last round leaves kept.png in the cache. Keeping is switched off and a second reset made
    // so that later tests start with an empty cache.
    cache()->keepFilePicturesOnReset(false);
    loom::Director::reset();
    EXPECT_EQ(cache()->getTextureCount(), 0u);
}

}  // namespace
