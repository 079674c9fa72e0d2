#pragma once

#include <string>

namespace loom {
class Sprite;
class Texture;
}  // namespace loom

// Turns image paths into textures and pictures through the engine's texture cache, falling back
// to one default picture when a file is missing, so a screen never ends up with a hole. Used by
// every screen, the widgets, the frame animations and the profile pictures.
class ImageManager {
public:
    static const char* const kDefaultImage;

    // The cached texture of the path, else the file loaded into the cache; the default picture when
    // the file cannot be loaded; null only when the default picture is missing too.
    static loom::Texture* getTexture(const std::string& path);
    // A new sprite showing getTexture(path); null when there is no texture at all.
    static loom::Sprite* getSprite(const std::string& path);
    // A sprite of the sprite frame named by the last "/"-separated piece of the path; null for an
    // empty path or a name the sprite frame cache does not know.
    static loom::Sprite* getFrameSprite(const std::string& path);
};
