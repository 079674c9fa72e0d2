// The shops open from the map's counters and from every price the player cannot pay: building
// the gold shop with its three cards, the whole expanding resize with the six cards' rebuild, the
// wand shop and the item purchase popup.
#include <benchmark/benchmark.h>

#include "core/GameConfig.h"
#include "core/GameManager.h"
#include "core/PaymentConfig.h"
#include "core/UserInfo.h"
#include "engine/Engine.h"
#include "engine/services/FileUtils.h"
#include "foundation/LanguageManager.h"
#include "shop/GoldBuyPopup.h"
#include "shop/ItemBuyPopup.h"
#include "shop/UserBuyPopup.h"
#include "stage/ItemKind.h"

namespace {

void freshMapWithAssets() {
    loom::Director::reset();
    loom::FileUtils::getInstance()->setSearchPaths({GK_ASSETS_DIR});
    LanguageManager::getInstace()->init("en");
    GameConfig::getInstance()->setContentSize(640, 1136);
    PaymentConfig::initPayment();
    UserInfo::getInstance()->brushMax = 5;
    UserInfo::getInstance()->brush = 3;
    GameManager::getInstance()->changeScene(SCENE_EPISODE);
    loom::Director::getInstance()->mainLoop(1.0 / 60);
}

void BM_BuildGoldShop(benchmark::State& state) {
    freshMapWithAssets();
    for (auto _ : state) {
        benchmark::DoNotOptimize(GoldBuyPopup::create());
        loom::AutoreleasePool::current().drain();
    }
    loom::Director::reset();
}
BENCHMARK(BM_BuildGoldShop);

// From the more button to the six cards: the eased frames and the final layout.
void BM_GoldShopExpandingResize(benchmark::State& state) {
    freshMapWithAssets();
    loom::RefPtr<GoldBuyPopup> shop(GoldBuyPopup::create());
    for (auto _ : state) {
        shop->onChangeExpand();
        while (shop->isResizing()) shop->onUpdateResize(1.0f / 60);
        state.PauseTiming();
        shop->onChangeExpand();
        while (shop->isResizing()) shop->onUpdateResize(1.0f / 60);
        loom::AutoreleasePool::current().drain();
        state.ResumeTiming();
    }
    shop = nullptr;
    loom::Director::reset();
}
BENCHMARK(BM_GoldShopExpandingResize);

void BM_BuildWandShop(benchmark::State& state) {
    freshMapWithAssets();
    for (auto _ : state) {
        benchmark::DoNotOptimize(UserBuyPopup::create(POPUP_BUY_WAND));
        loom::AutoreleasePool::current().drain();
    }
    loom::Director::reset();
}
BENCHMARK(BM_BuildWandShop);

void BM_BuildItemPurchasePopup(benchmark::State& state) {
    freshMapWithAssets();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ItemBuyPopup::create(ITEM_STONE));
        loom::AutoreleasePool::current().drain();
    }
    loom::Director::reset();
}
BENCHMARK(BM_BuildItemPurchasePopup);

}  // namespace
