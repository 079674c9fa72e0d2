// What the pictures cost a screen: a hundred frame animations stepped in one engine frame, a picture
// of a cached image, and a list's worth of profile pictures that were downloaded before.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/EngineServices.h"
#include "foundation/ImageManager.h"
#include "foundation/ProfileSprite.h"
#include "foundation/SpriteAnimation.h"

namespace {

// A texture made in memory, cached under the key, so no file is read.
loom::Texture* cachedTexture(const std::string& key, int width, int height) {
    loom::DecodedImage image;
    image.width = width;
    image.height = height;
    // Four bytes a pixel, all set to 200: the 225 x 56 sheet below takes 50,400 bytes. The sizes
    // are widened before multiplying, so the product is not formed in int.
    image.rgba.assign(std::size_t(width) * std::size_t(height) * 4, 200);
    return loom::TextureCache::getInstance()->addImage(image, key);
}

void BM_StepHundredAnimations(benchmark::State& state) {
    loom::Director::reset();
    // The sheet is as wide as five 45 x 56 cells side by side (225 / 45 = 5), the cell size passed
    // to each animation.
    loom::Texture* sheet = cachedTexture("images/stage/icon_marble.png", 225, 56);
    loom::Scene* scene = loom::Scene::create();
    loom::Director::getInstance()->runWithScene(scene);
    for (int i = 0; i < 100; ++i) {
        SpriteAnimation* marble = SpriteAnimation::create(sheet, 45, 56, 70, -1, false, false);
        scene->addChild(marble);
        marble->runAnimation(-1, true, false, 0);
    }
    for (auto _ : state) loom::Director::getInstance()->mainLoop(1.0 / 60);
    // One frame steps all hundred animations, so the rate is per animation and not per frame.
    state.SetItemsProcessed(state.iterations() * 100);
    loom::Director::reset();
}
BENCHMARK(BM_StepHundredAnimations)->Unit(benchmark::kMicrosecond);

void BM_SpriteOfACachedImage(benchmark::State& state) {
    loom::Director::reset();
    // The key is the very path asked for in the loop; with another key the lookup would not find
    // this texture.
    cachedTexture("images/stage/square_blank_green.png", 51, 51);
    int made = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ImageManager::getSprite("images/stage/square_blank_green.png"));
        // No frame runs here to release the sprites. Draining once in 1,000 keeps memory bounded
        // while spreading the cost of the drain thinly over the rounds.
        if (++made % 1000 == 0) loom::AutoreleasePool::current().drain();
    }
    // Releases what the last full thousand left over: after 2,500 sprites, 500 are still waiting.
    loom::AutoreleasePool::current().drain();
    loom::Director::reset();
}
BENCHMARK(BM_SpriteOfACachedImage);

void BM_FiftyDownloadedProfilePictures(benchmark::State& state) {
    loom::Director::reset();
    std::vector<std::string> urls;
    for (int i = 0; i < 50; ++i) {
        urls.push_back("https://graph.example.com/" + std::to_string(100000 + i) + "/picture?type=square");
        // The address itself is the cache key, so each picture counts as already downloaded and no
        // request is needed.
        cachedTexture(urls.back(), 50, 50);
    }
    for (auto _ : state) {
        for (const std::string& url : urls)
            benchmark::DoNotOptimize(
                ProfileSprite::create(url, "images/common/icon/icon_profile.png", 72, 72));
        // Drained after each list of fifty, so the time covers releasing the pictures as well as
        // making them.
        loom::AutoreleasePool::current().drain();
    }
    state.SetItemsProcessed(state.iterations() * 50);
    loom::Director::reset();
}
BENCHMARK(BM_FiftyDownloadedProfilePictures)->Unit(benchmark::kMicrosecond);

}  // namespace
