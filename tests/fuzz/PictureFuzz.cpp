// Picture bytes through the decoder and into the texture cache, as a downloaded profile picture or
// a picture of the pack arrives: either a picture within the size limits with every pixel there,
// or nothing, and never a texture the cache keeps for bytes that are no picture.
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/services/ImageDecoder.h"
#include "engine/services/TextureCache.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    int width = 0, height = 0;
    const bool sized = loom::ImageDecoder::readSize(bytes, width, height);
    const loom::DecodedImage image = loom::ImageDecoder::decode(bytes);
    if (image.ok()) {
        fuzz::require(sized && image.width == width && image.height == height,
                      "a decoded picture has the size its header gives");
        fuzz::require(
            image.width <= loom::ImageDecoder::kMaxSide && image.height <= loom::ImageDecoder::kMaxSide &&
                static_cast<long long>(image.width) * image.height <= loom::ImageDecoder::kMaxPixels,
            "a decoded picture is within the limits");
        fuzz::require(image.rgba.size() == static_cast<std::size_t>(image.width) * image.height * 4,
                      "a decoded picture has every pixel");
    }
    loom::TextureCache* cache = loom::TextureCache::getInstance();
    const bool cached = cache->addImageData(bytes, "fuzz") != nullptr;
    fuzz::require(cached == image.ok(), "the cache keeps exactly the pictures the decoder reads");
    cache->removeAllTextures();
    // What a frame would let go of at its end.
    loom::AutoreleasePool::current().drain();
    return 0;
}
