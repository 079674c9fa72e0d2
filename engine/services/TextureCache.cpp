/*
 * Keeps textures by key, holding a reference to each, and remembers which were read from asset
 * files. The ways of adding a picture all end in `store`, which touches the map only once a
 * texture exists, so a failed decode leaves the old entry in place. The file mark matters only in
 * `clearOnReset`, which can spare those entries.
 */
#include "engine/services/TextureCache.h"

#include <iterator>

#include "engine/core/Director.h"
#include "engine/services/FileUtils.h"

namespace loom {

TextureCache* TextureCache::getInstance() {
    static TextureCache* instance = Director::clearedOnReset(new TextureCache(), &TextureCache::clearOnReset);
    return instance;
}

Texture* TextureCache::addImage(const std::string& path) {
    // A hit may also be a picture that `addImageData` put under this key; the file is then not
    // read.
    if (Texture* cached = getTextureForKey(path)) return cached;
    std::vector<uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(path);
    if (bytes.empty()) return nullptr;
    return store(ImageDecoder::decode(bytes), path, true);
}

Texture* TextureCache::addImageData(const std::vector<uint8_t>& encoded, const std::string& key) {
    return addImage(ImageDecoder::decode(encoded), key);
}

Texture* TextureCache::addImage(const DecodedImage& image, const std::string& key) {
    return store(image, key, false);
}

Texture* TextureCache::store(const DecodedImage& image, const std::string& key, bool fromFile) {
    if (!image.ok()) return nullptr;
    RefPtr<Texture> texture = Texture::create(key, image.width, image.height, image.rgba);
    if (!texture) return nullptr;
    // The mark is replaced along with the texture, so downloaded data stored over a file's path no
    // longer survives a reset.
    textures_[key] = {texture, fromFile};
    return texture.get();
}

Texture* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = textures_.find(key);
    return it == textures_.end() ? nullptr : it->second.texture.get();
}

void TextureCache::removeTextureForKey(const std::string& key) {
    textures_.erase(key);
}

void TextureCache::removeTexture(Texture* texture) {
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        if (it->second.texture == texture) {
            textures_.erase(it);
            return;
        }
    }
}

void TextureCache::removeAllTextures() {
    textures_.clear();
}

void TextureCache::clearOnReset() {
    if (!keepFilePictures_) {
        removeAllTextures();
        return;
    }
    // `erase` returns the following entry, so the loop must not advance by itself.
    for (auto it = textures_.begin(); it != textures_.end();)
        it = it->second.fromFile ? std::next(it) : textures_.erase(it);
}

}  // namespace loom
