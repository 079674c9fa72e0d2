// What a shop pays to build its product list: a catalogue lookup, and the gold packs chosen from
// the player's purchases that the top panel asks for on every refresh.
#include <benchmark/benchmark.h>

#include "core/PaymentConfig.h"
#include "core/ProductCategory.h"
#include "core/ProductKey.h"
#include "core/UserInfo.h"

namespace {

void BM_CatalogueLookup(benchmark::State& state) {
    PaymentConfig::initPayment();
    for (auto _ : state) benchmark::DoNotOptimize(&PaymentConfig::getPaymentInfo(ProductKey::PIECE_100));
}
BENCHMARK(BM_CatalogueLookup);

void BM_ChosenGoldPacks(benchmark::State& state) {
    PaymentConfig::initPayment();
    UserInfo::getInstance()->buyCoin = {3, 0, 0, 0, 0, 1};
    for (auto _ : state)
        benchmark::DoNotOptimize(PaymentConfig::getPaymentList(PRODUCT_GOLD, 0, ProductKey::TYPE_TOPPANEL));
}
BENCHMARK(BM_ChosenGoldPacks);

void BM_OfferPack(benchmark::State& state) {
    PaymentConfig::initPayment();
    UserInfo* user = UserInfo::getInstance();
    user->offerType = 4;
    user->offerLeftSeconds = 3600;
    user->totalPayment = 10;
    user->buyCoin = {0, 0, 0, 2, 0, 0};
    for (auto _ : state) benchmark::DoNotOptimize(PaymentConfig::getOfferPaymentList());
}
BENCHMARK(BM_OfferPack);

}  // namespace
