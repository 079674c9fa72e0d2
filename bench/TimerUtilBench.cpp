// The game clock runs on every frame: most frames only add the frame time and compare, once a
// second it runs the timed duties of the player state.
#include <benchmark/benchmark.h>

#include "core/TimerUtil.h"
#include "core/UserInfo.h"
#include "engine/core/Director.h"

namespace {

void prepareClock() {
    loom::Director::reset();
    TimerUtil::setPlayerStateLoader(nullptr);
    UserInfo* user = UserInfo::getInstance();
    user->brushTime = 0;
    user->brush = 2;
    user->membershipType = 1;
    user->membershipLeftSeconds = 1 << 30;
    user->offerType = 1;
    user->offerLeftSeconds = 1 << 30;
    TimerUtil::getInstance()->initTimer();
}

// A frame that stays within the current second.
void BM_ClockFrameWithinASecond(benchmark::State& state) {
    prepareClock();
    TimerUtil* clock = TimerUtil::getInstance();
    for (auto _ : state) {
        clock->update(0.0f);
        benchmark::DoNotOptimize(clock);
    }
}
BENCHMARK(BM_ClockFrameWithinASecond);

// One second of play at 60 frames a second, the duties included.
void BM_ClockSecondAtSixtyFrames(benchmark::State& state) {
    prepareClock();
    TimerUtil* clock = TimerUtil::getInstance();
    for (auto _ : state) {
        for (int frame = 0; frame < 60; ++frame) clock->update(1.0f / 60);
        UserInfo::getInstance()->brushTime = 0;  // keep the refill period running
    }
    state.SetItemsProcessed(state.iterations() * 60);
}
BENCHMARK(BM_ClockSecondAtSixtyFrames);

}  // namespace
