#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/services/ImageDecoder.h"
#include "engine/services/Texture.h"

namespace loom {

// Shares textures by key: pictures of the asset pack under their path, downloaded pictures under
// their URL, so a picture shown in many places is decoded (or downloaded) once per run. Used by
// sprites, the game's image helpers and the profile pictures.
class TextureCache {
public:
    static TextureCache* getInstance();

    // The texture of an asset file, decoded on first use and cached under the path as given;
    // null for a missing or undecodable file (nothing is cached then).
    Texture* addImage(const std::string& path);
    // Decodes encoded image bytes (PNG, JPEG) and caches them under the key, replacing what the
    // key held; null for bytes that are no picture (the old entry then stays).
    Texture* addImageData(const std::vector<uint8_t>& encoded, const std::string& key);
    // Caches already decoded pixels under the key, replacing what the key held.
    Texture* addImage(const DecodedImage& image, const std::string& key);

    Texture* getTextureForKey(const std::string& key) const;
    bool hasTexture(const std::string& key) const { return getTextureForKey(key) != nullptr; }
    void removeTextureForKey(const std::string& key);
    void removeTexture(Texture* texture);
    void removeAllTextures();
    std::size_t getTextureCount() const { return textures_.size(); }

    // Test hook: the pictures of asset files outlive a director reset. The fuzz targets start the
    // game afresh for every input, and reading the same pictures again each time would take most of
    // their time; the files never change meanwhile.
    void keepFilePicturesOnReset(bool keep) { keepFilePictures_ = keep; }

private:
    struct Entry {
        RefPtr<Texture> texture;
        bool fromFile = false;  // read from an asset file by its path
    };

    TextureCache() = default;
    void clearOnReset();
    Texture* store(const DecodedImage& image, const std::string& key, bool fromFile);

    std::unordered_map<std::string, Entry> textures_;
    bool keepFilePictures_ = false;
};

}  // namespace loom
