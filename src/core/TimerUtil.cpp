/*
 * Adds up frame times into one running clock and, when a new whole second is reached, runs the
 * player's countdowns. The scheduler calls update, which hands over to runSecondDuties; the duties
 * change UserInfo in place and ask the registered loader for fresh state when a period ends.
 * Wall-clock time is a base plus the elapsed seconds, so initTimer has to run before
 * getCurrentTime is of use.
 */
#include "core/TimerUtil.h"

#include "core/PlayerStateLoader.h"
#include "core/UserInfo.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/events/EventDispatcher.h"

TimerUtil* TimerUtil::s_Instance = nullptr;
PlayerStateLoader* TimerUtil::s_Loader = nullptr;

TimerUtil* TimerUtil::getInstance() {
    if (!s_Instance) {
        s_Instance = new TimerUtil();
        s_Instance->init();
    }
    return s_Instance;
}

void TimerUtil::initTimer() {
    elapsed = 0;
    lastSecond = 0;
    wallClockBase = loom::WallClock::now();
    loom::Scheduler* scheduler = loom::Director::getInstance()->getScheduler();
    loom::RefPtr<TimerUtil> self(this);
    scheduler->scheduleUpdate([self](float dt) { self->update(dt); }, this, 0, false);
    scheduler->resumeTarget(this);
}

void TimerUtil::updateTimer() {
    wallClockBase = loom::WallClock::now();
    // Taking the elapsed seconds off makes base plus elapsed equal to now: with 100 seconds
    // elapsed at wall second 5000, the base becomes 4900. The elapsed count itself is untouched,
    // so getTimer does not jump.
    wallClockBase.seconds -= static_cast<int64_t>(elapsed);
}

int64_t TimerUtil::getCurrentTime() const {
    return wallClockBase.seconds + static_cast<int64_t>(elapsed);
}

int TimerUtil::getTimer() const {
    // Past about 248 days in the foreground the count wraps around instead of overflowing;
    // getTimerDiff stays right across the wrap.
    return static_cast<int>(static_cast<uint32_t>(static_cast<int64_t>(elapsed * 100)));
}

int TimerUtil::getTimerDiff(int earlier) const {
    // Unsigned subtraction works modulo 2^32, so a wrap between the readings cancels out: from
    // 2147483647 to -2147483648 is a difference of 1.
    return static_cast<int>(static_cast<uint32_t>(getTimer()) - static_cast<uint32_t>(earlier));
}

void TimerUtil::update(float dt) {
    elapsed += dt;
    const auto second = static_cast<int64_t>(elapsed);
    if (second <= lastSecond) return;
    lastSecond = second;
    // A long frame covering several seconds still runs the duties only once.
    runSecondDuties(second);
}

void TimerUtil::runSecondDuties(int64_t second) {
    checkHourlyReload(second);
    UserInfo* user = UserInfo::getInstance();
    tickBrushRefill(user);
    tickMembership(user);
    tickOffer(user);
}

void TimerUtil::checkHourlyReload(int64_t second) {
    // The hour is counted from initTimer, not from the wall clock. The first second passed in is
    // at least 1, so nothing is requested at launch.
    if (second % kHourlyReloadSeconds != 0) return;
    // The sign-in scene loads the whole state itself.
    if (currentSceneType() == SCENE_LOGIN) return;
    requestPlayerState(2);
}

void TimerUtil::tickBrushRefill(UserInfo* user) {
    // -1 means that no refill period is running.
    if (user->brushTime == -1) return;
    user->brushTime += 1;
    if (user->brushTime <= UserInfo::kBrushRefillSeconds) return;
    // The reply adds the regenerated wands and restarts the period from the stored timestamp.
    if (user->membershipType == 0 && user->brush != user->brushMax) requestPlayerState(1);
    // The period stops whether or not a request went out; otherwise the request would be repeated
    // every second.
    user->brushTime = -1;
}

void TimerUtil::tickMembership(UserInfo* user) {
    if (user->membershipType < 1) return;
    // The time left never goes below none.
    if (user->membershipLeftSeconds > 0) user->membershipLeftSeconds -= 1;
    if (user->membershipLeftSeconds > 0) return;
    requestPlayerState(1);
    // Clearing the type makes the first check above return from now on, so the expiry is reported
    // once.
    user->membershipType = 0;
}

void TimerUtil::tickOffer(UserInfo* user) {
    if (user->offerType < 1 || user->offerLeftSeconds < 1) return;
    user->offerLeftSeconds -= 1;
    if (user->offerLeftSeconds > 0) return;
    user->offerType = 0;
    loom::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("update_offer");
}

void TimerUtil::setPlayerStateLoader(PlayerStateLoader* loader) {
    s_Loader = loader;
}

void TimerUtil::forgetPlayerStateLoader(const PlayerStateLoader* loader) {
    if (s_Loader == loader) s_Loader = nullptr;
}

void TimerUtil::requestPlayerState(int mode) {
    if (s_Loader) s_Loader->onLoadUserInfo(mode);
}

SceneType TimerUtil::currentSceneType() {
    // Without a loader the scene is SCENE_NONE, and requestPlayerState then does nothing.
    return s_Loader ? s_Loader->getCurrentSceneType() : SCENE_NONE;
}
