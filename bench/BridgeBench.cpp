// What a call into the Java activity costs: the wrappers the game calls every frame or every
// request, the payload cipher at request sizes, and an asynchronous outcome through the pump.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "bridge/JavaVmHost.h"
#include "bridge/StandInActivity.h"
#include "foundation/AppActivityBridge.h"
#include "support/TempDir.h"

namespace {

// The lambda behind the static runs once, on the first call, and its result serves every later
// benchmark. A failed start is therefore remembered and not tried again, and each benchmark that
// asks is skipped.
bool javaReady() {
    static const bool ready = [] {
        std::string dir = gktest::makeTempDir("gk-bench");
        if (dir.empty()) return false;
        gk::JavaVmSettings settings;
        settings.writableDir = dir;
        if (!gk::JavaVmHost::start(settings)) return false;
        // RTLD_DEFAULT makes the lookup go through what the process has already loaded. Any count
        // other than 4 is treated as a failed start, so this number has to change with the number
        // of natives.
        return gk::JavaVmHost::registerActivityNatives(RTLD_DEFAULT) == 4;
    }();
    return ready;
}

// A macro and not a function, because its return has to leave the benchmark that uses it.
#define REQUIRE_JAVA(state)                                                   \
    if (!javaReady()) {                                                       \
        (state).SkipWithError("the Java VM with the activity did not start"); \
        return;                                                               \
    }

void BM_BooleanWrapper(benchmark::State& state) {
    REQUIRE_JAVA(state);
    for (auto _ : state) benchmark::DoNotOptimize(checkInternetConnected());
}
BENCHMARK(BM_BooleanWrapper);

void BM_TextWrapper(benchmark::State& state) {
    REQUIRE_JAVA(state);
    for (auto _ : state) benchmark::DoNotOptimize(getAppVersion());
}
BENCHMARK(BM_TextWrapper);

void BM_PayloadRoundTrip(benchmark::State& state) {
    REQUIRE_JAVA(state);
    const std::string plain(static_cast<size_t>(state.range(0)), 'x');
    // Each round enciphers and deciphers with the same key, but the byte count below adds the
    // plain size once, so the rate is for the pair of operations.
    for (auto _ : state) benchmark::DoNotOptimize(decryptstr("KWORMZEB", encryptstr("KWORMZEB", plain)));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_PayloadRoundTrip)->Arg(256)->Arg(4 << 10)->Arg(100 << 10);

void BM_EmptyPump(benchmark::State& state) {
    REQUIRE_JAVA(state);
    gk::StandInActivity::reset();
    for (auto _ : state) benchmark::DoNotOptimize(gk::StandInActivity::pump());
}
BENCHMARK(BM_EmptyPump);

void BM_PurchaseThroughThePump(benchmark::State& state) {
    REQUIRE_JAVA(state);
    gk::StandInActivity::reset();
    int delivered = 0;
    // The callback holds a reference to the local counter, which is why it is cleared below before
    // the function returns.
    initInapp([&delivered](int, const std::string&) { ++delivered; });
    for (auto _ : state) {
        buyInapp("gold_1");
        gk::StandInActivity::pump();
    }
    m_InappCallback = nullptr;
    // The total over the whole run, to be held against the number of iterations.
    state.counters["delivered"] = delivered;
}
BENCHMARK(BM_PurchaseThroughThePump);

}  // namespace
