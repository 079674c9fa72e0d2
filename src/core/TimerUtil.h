#pragma once

#include <cstdint>

#include "core/SceneType.h"
#include "engine/core/Node.h"
#include "engine/services/WallClock.h"

class PlayerStateLoader;
class UserInfo;

// The game's clock: wall-clock seconds for stored timestamps (wand refill, rating prompt), a fine
// timer in hundredths of a second since launch (click guards, ad spacing), and the once-a-second
// duties that keep the player state moving: the hourly reload, the wand refill period and the
// unlimited-wand and offer countdowns. One instance, never destroyed and never put in a scene:
// the application object starts it on the engine's scheduler and resynchronises it on every
// return to the foreground.
class TimerUtil : public loom::Node {
public:
    static constexpr int kHourlyReloadSeconds = 3600;

    static TimerUtil* getInstance();

    // Starts the clock from zero at the current wall-clock time and hooks it to the scheduler.
    void initTimer();
    // Back in the foreground: the time spent away is counted, so getCurrentTime matches the wall
    // clock again.
    void updateTimer();

    // Wall-clock seconds since the epoch.
    int64_t getCurrentTime() const;
    // Hundredths of a second since launch.
    int getTimer() const;
    int getTimerDiff(int earlier) const;

    // Per-frame callback of the scheduler.
    void update(float dt) override;
    const char* typeName() const override { return "TimerUtil"; }

    // The game manager, once it exists. Null unregisters.
    static void setPlayerStateLoader(PlayerStateLoader* loader);
    static PlayerStateLoader* getPlayerStateLoader() { return s_Loader; }
    // Called by a loader going away; forgets it only if it is the one registered.
    static void forgetPlayerStateLoader(const PlayerStateLoader* loader);

private:
    TimerUtil() = default;
    void runSecondDuties(int64_t second);
    void checkHourlyReload(int64_t second);
    void tickBrushRefill(UserInfo* user);
    void tickMembership(UserInfo* user);
    void tickOffer(UserInfo* user);
    static void requestPlayerState(int mode);
    static SceneType currentSceneType();

    // A double keeps the sum of frame times exact to the microsecond over days of play; a float
    // would lose whole seconds within hours.
    double elapsed = 0;
    int64_t lastSecond = 0;
    loom::WallTime wallClockBase;

    static TimerUtil* s_Instance;
    static PlayerStateLoader* s_Loader;
};
