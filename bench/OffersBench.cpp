// What the offers cost: building the out-of-marbles and out-of-wands popups (the art, the price
// lookups, the gold label), building a seasonal offer popup, and one countdown step of it.
#include <benchmark/benchmark.h>

#include "core/GameConfig.h"
#include "core/PaymentConfig.h"
#include "core/UserInfo.h"
#include "engine/Engine.h"
#include "engine/services/FileUtils.h"
#include "foundation/LanguageManager.h"
#include "shop/OfferType.h"
#include "shop/OutOfPopup.h"
#include "shop/SeasonOffer.h"
#include "shop/SeasonOfferPopup.h"

namespace {

struct OfferWorld {
    OfferWorld() {
        loom::Director::reset();
        loom::FileUtils::getInstance()->setSearchPaths({GK_ASSETS_DIR});
        LanguageManager::getInstace()->init("en");
        GameConfig::getInstance()->setContentSize(1100, 640);
        PaymentConfig::initPayment();
        UserInfo::destroyInstance();
        UserInfo* user = UserInfo::getInstance();
        user->brush = 0;
        user->offerType = OFFER_EASTER;
        user->offerLeftSeconds = 3725;
    }
    ~OfferWorld() {
        loom::Director::reset();
        UserInfo::destroyInstance();
    }
};

// Warm caches: the pictures and fonts are loaded by the first popup, as in the game.
void BM_BuildOutOfPopup(benchmark::State& state) {
    OfferWorld world;
    const auto type = static_cast<POPUP_TYPE>(state.range(0));
    loom::RefPtr<OutOfPopup> warm(OutOfPopup::create(type, 12, 1));
    for (auto _ : state) {
        {
            loom::RefPtr<OutOfPopup> popup(OutOfPopup::create(type, 12, 1));
            benchmark::DoNotOptimize(popup.get());
        }
        // As the end of a frame does: what the popup made goes.
        loom::AutoreleasePool::current().drain();
    }
}
BENCHMARK(BM_BuildOutOfPopup)->Arg(POPUP_OUT_OF_BALLS)->Arg(POPUP_OUT_OF_WAND);

void BM_BuildSeasonOffer(benchmark::State& state) {
    OfferWorld world;
    loom::RefPtr<BasePopup> warm(SeasonOffer::create());
    for (auto _ : state) {
        {
            loom::RefPtr<BasePopup> popup(SeasonOffer::create());
            benchmark::DoNotOptimize(popup.get());
        }
        loom::AutoreleasePool::current().drain();
    }
}
BENCHMARK(BM_BuildSeasonOffer);

void BM_SeasonCountdownStep(benchmark::State& state) {
    OfferWorld world;
    loom::RefPtr<SeasonOfferPopup> popup(static_cast<SeasonOfferPopup*>(SeasonOffer::create()));
    UserInfo* user = UserInfo::getInstance();
    for (auto _ : state) {
        user->offerLeftSeconds = 3725;
        popup->onUpdateTime(0.5f);
        loom::AutoreleasePool::current().drain();
    }
}
BENCHMARK(BM_SeasonCountdownStep);

}  // namespace
