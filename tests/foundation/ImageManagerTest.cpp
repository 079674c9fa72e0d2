/*
 * Checks how ImageManager finds textures, sprites and sprite frames, and what it gives when a
 * picture is missing. Every test starts with three small pictures written to the writable
 * directory, so files really are loaded from disk. Textures and sprites fall back to the default
 * picture, and give null if that is gone too. Sprite frames have no such fallback. The blank
 * episode squares of CommonUtil are tested here because they depend on the same fallback.
 */
#include <gtest/gtest.h>

#include "PictureFiles.h"
#include "engine/EngineServices.h"
#include "foundation/CommonUtil.h"
#include "foundation/ImageManager.h"
#include "support/TestEnvironment.h"

namespace {

class ImageManagerTest : public ::testing::Test {
protected:
    // The three pictures differ in size, so the size of a result also tells which file was loaded.
    void SetUp() override {
        ASSERT_TRUE(pictures.write("images/common/default.png", 64, 64));
        ASSERT_TRUE(pictures.write("images/stage/square_blank_green.png", 51, 51));
        ASSERT_TRUE(pictures.write("images/popup/frame.png", 120, 80));
    }

    // Must stay above the pictures: members are initialized in order of declaration, and the next
    // one reads the directory from this one.
    TestEnvironment env;
    PictureFiles pictures{env.writableDir};
};

TEST_F(ImageManagerTest, TexturesComeFromTheCacheOrFallBackToTheDefaultPicture) {
    struct Case {
        const char* path;
        const char* shownKey;
        int width;
        int height;
    } cases[] = {
        {"images/popup/frame.png", "images/popup/frame.png", 120, 80},
        {"images/popup/no_such_frame.png", "images/common/default.png", 64, 64},
        {"", "images/common/default.png", 64, 64},
        {"images/common/default.png", "images/common/default.png", 64, 64},
    };
    for (const Case& c : cases) {
        loom::Texture* texture = ImageManager::getTexture(c.path);
        ASSERT_NE(texture, nullptr) << c.path;
        // The key shows which file the texture came from, so a fallback is visible here even
        // though the call itself succeeds.
        EXPECT_EQ(texture->getKey(), c.shownKey) << c.path;
        EXPECT_EQ(texture->getPixelsWide(), c.width) << c.path;
        EXPECT_EQ(texture->getPixelsHigh(), c.height) << c.path;
        // Asking again must give the same object. For a missing path this is the shared default
        // texture.
        EXPECT_EQ(ImageManager::getTexture(c.path), texture) << "shared through the cache: " << c.path;
    }
    // A missing file is never cached under its own path.
    EXPECT_FALSE(loom::TextureCache::getInstance()->hasTexture("images/popup/no_such_frame.png"));
}

TEST_F(ImageManagerTest, ASpriteOfAMissingFileShowsTheDefaultPicture) {
    struct Case {
        const char* path;
        const char* shownKey;
        float width;
        float height;
    } cases[] = {
        {"images/popup/frame.png", "images/popup/frame.png", 120, 80},
        {"images/popup/gone.png", "images/common/default.png", 64, 64},
    };
    for (const Case& c : cases) {
        loom::Sprite* sprite = ImageManager::getSprite(c.path);
        ASSERT_NE(sprite, nullptr) << c.path;
        EXPECT_EQ(sprite->getTexturePath(), c.shownKey) << c.path;
        EXPECT_FLOAT_EQ(sprite->getContentSize().width, c.width) << c.path;
        EXPECT_FLOAT_EQ(sprite->getContentSize().height, c.height) << c.path;
    }
    EXPECT_NE(ImageManager::getSprite("images/popup/frame.png"),
              ImageManager::getSprite("images/popup/frame.png"))
        << "every call makes a new picture";
}

TEST_F(ImageManagerTest, WithoutTheDefaultPictureAMissingFileGivesNothing) {
    // The default picture has to vanish from both places it could come from: the cache, and the
    // writable directory, which the new search paths leave out.
    loom::TextureCache::getInstance()->removeAllTextures();
    loom::FileUtils::getInstance()->setSearchPaths({GK_FIXTURES_DIR});
    EXPECT_EQ(ImageManager::getTexture("images/popup/gone.png"), nullptr);
    EXPECT_EQ(ImageManager::getSprite("images/popup/gone.png"), nullptr);
}

TEST_F(ImageManagerTest, FrameSpritesAreFoundByTheLastPieceOfThePath) {
    loom::Texture* sheet = ImageManager::getTexture("images/popup/frame.png");
    // The frame is registered under its bare name, while callers may pass a whole path. Only the
    // text after the last slash is looked up, so a path ending in a slash leaves an empty name and
    // finds nothing.
    loom::SpriteFrameCache::getInstance()->addSpriteFrame(
        loom::SpriteFrame::create(sheet, loom::Rect(10, 20, 30, 40)), "icon_star.png");
    struct Case {
        const char* path;
        bool found;
    } cases[] = {
        {"images/common/icon_star.png", true},  {"icon_star.png", true},   {"a/b/c/icon_star.png", true},
        {"images/common/icon_moon.png", false}, {"icon_star.png/", false}, {"", false},
    };
    for (const Case& c : cases) {
        loom::Sprite* sprite = ImageManager::getFrameSprite(c.path);
        EXPECT_EQ(sprite != nullptr, c.found) << c.path;
        if (!sprite) continue;
        // The sprite shares the sheet and shows just its rectangle, rather than loading a picture
        // of its own.
        EXPECT_EQ(sprite->getTexture(), sheet) << c.path;
        EXPECT_EQ(sprite->getTextureRect(), loom::Rect(10, 20, 30, 40)) << c.path;
    }
}

// Theme 6 wraps to 1, and the negative themes here also give green. Themes 0 and 7 choose squares
// that are not on disk yet.
TEST_F(ImageManagerTest, EpisodeBlankSquaresFollowTheThemeAndFallBackWhenMissing) {
    // Only the green square is on disk: the others show the default picture.
    struct Case {
        int theme;
        const char* shownKey;
    } cases[] = {
        {1, "images/stage/square_blank_green.png"},
        {6, "images/stage/square_blank_green.png"},
        {-1, "images/stage/square_blank_green.png"},
        {-3, "images/stage/square_blank_green.png"},
        {0, "images/common/default.png"},
        {7, "images/common/default.png"},
    };
    for (const Case& c : cases) {
        loom::RefPtr<loom::Sprite> square = CommonUtil::getEpisodeBlankColored(c.theme);
        ASSERT_NE(square, nullptr) << c.theme;
        EXPECT_EQ(square->getTexturePath(), c.shownKey) << c.theme;
    }
    // Theme 7 wraps to 2, the red square. Once the file exists it is used, so the earlier fallback
    // must not have been remembered for that path.
    ASSERT_TRUE(pictures.write("images/stage/square_blank_red.png", 51, 51));
    EXPECT_EQ(CommonUtil::getEpisodeBlankColored(7)->getTexturePath(), "images/stage/square_blank_red.png");
}

}  // namespace
