/*
 * Finds pictures through the texture cache. getSprite builds on getTexture and so shares its
 * default picture, whereas getFrameSprite asks for a sprite frame by name and has no such
 * fallback.
 */
#include "foundation/ImageManager.h"

#include "engine/nodes/Sprite.h"
#include "engine/services/TextureCache.h"

const char* const ImageManager::kDefaultImage = "images/common/default.png";

loom::Texture* ImageManager::getTexture(const std::string& path) {
    loom::TextureCache* cache = loom::TextureCache::getInstance();
    if (loom::Texture* texture = cache->addImage(path)) return texture;
    return cache->addImage(kDefaultImage);
}

loom::Sprite* ImageManager::getSprite(const std::string& path) {
    return loom::Sprite::createWithTexture(getTexture(path));
}

loom::Sprite* ImageManager::getFrameSprite(const std::string& path) {
    if (path.empty()) return nullptr;
    const std::size_t slash = path.find_last_of('/');
    // "images/common/a.png" asks for the frame "a.png"; a path without a slash is used whole.
    const std::string frameName = slash == std::string::npos ? path : path.substr(slash + 1);
    return loom::Sprite::createWithSpriteFrameName(frameName);
}
