/*
 * Drives the game clock frame by frame and checks both the times it reports and the duties it
 * performs as seconds pass. The fixture fixes the wall clock, restarts the timer and registers a
 * FakeLoader, so frames can push simulated time through the engine's main loop without waiting.
 * Duties change counters in UserInfo directly, ask the loader for reloads by mode, or raise the
 * update_offer event. Cases inside a test share the same clock and player, so they call initTimer
 * and clear the recorded results before each run.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "core/PlayerStateLoader.h"
#include "core/TimerUtil.h"
#include "core/UserInfo.h"
#include "engine/services/WallClock.h"
#include "support/TestEnvironment.h"

namespace {

const int64_t kLaunchSecond = 1700000000;

// Stands in for the game manager: records every reload the clock asks for.
class FakeLoader : public PlayerStateLoader {
public:
    void onLoadUserInfo(int mode) override { modes.push_back(mode); }
    SceneType getCurrentSceneType() const override { return scene; }

    // The tests look for mode 2 as the hourly reload and mode 1 as the reload after a refill
    // period or the end of a membership.
    int count(int mode) const {
        int n = 0;
        for (int m : modes) n += m == mode;
        return n;
    }

    std::vector<int> modes;
    SceneType scene = SCENE_EPISODE;
};

class TimerUtilTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The player is replaced before the clock starts, so its duties work on the same UserInfo
        // that the test changes through user.
        UserInfo::destroyInstance();
        user = UserInfo::getInstance();
        startAt({kLaunchSecond, 0});
        TimerUtil::setPlayerStateLoader(&loader);
        offerListener = loom::Director::getInstance()->getEventDispatcher()->addCustomListener(
            "update_offer", [this](loom::CustomEvent*) { ++offerEvents; });
    }
    void TearDown() override {
        // The registration is static while the loader belongs to this fixture, so it is withdrawn
        // before the loader is destroyed.
        TimerUtil::setPlayerStateLoader(nullptr);
        UserInfo::destroyInstance();
        loom::WallClock::useSystemTime();
    }

    // The wall clock must be fixed before initTimer, because the current time is counted from the
    // wall time found at that moment.
    void startAt(const loom::WallTime& wall) {
        loom::WallClock::setFixedTime(wall);
        clock = TimerUtil::getInstance();
        clock->initTimer();
    }

    // Each main loop pass is one frame of dt seconds. Many short frames and one long frame are
    // therefore different inputs, even when their total is the same.
    static void frames(int count, double dt) {
        for (int i = 0; i < count; ++i) loom::Director::getInstance()->mainLoop(dt);
    }

    TestEnvironment env;
    FakeLoader loader;
    UserInfo* user = nullptr;
    TimerUtil* clock = nullptr;
    loom::CustomListener* offerListener = nullptr;
    int offerEvents = 0;
};

TEST_F(TimerUtilTest, FineTimerCountsHundredthsSinceLaunch) {
    struct Case {
        int frameCount;
        double dt;
        int hundredths;
    } cases[] = {
        {0, 0, 0}, {12, 1.0 / 60, 20}, {1, 0.25, 25}, {4, 0.5, 200}, {1, 0.004, 0}, {60 * 90, 1.0 / 60, 9000},
    };
    for (const Case& c : cases) {
        clock->initTimer();
        frames(c.frameCount, c.dt);
        EXPECT_EQ(clock->getTimer(), c.hundredths) << c.frameCount << " frames of " << c.dt;
    }
}

TEST_F(TimerUtilTest, TimerDiffMeasuresFromAnEarlierReading) {
    struct Case {
        double before;
        double after;
        int diff;
    } cases[] = {{0.01, 0.19, 19}, {0.5, 0, 0}, {0.25, 1.0, 100}, {2.0, 0.125, 12}};
    for (const Case& c : cases) {
        clock->initTimer();
        frames(1, c.before);
        const int earlier = clock->getTimer();
        frames(1, c.after);
        EXPECT_EQ(clock->getTimerDiff(earlier), c.diff) << c.before << " then " << c.after;
    }
}

TEST_F(TimerUtilTest, CurrentTimeIsTheLaunchWallClockPlusWholeSecondsPlayed) {
    struct Case {
        loom::WallTime launch;
        int quarterSeconds;
        int64_t expected;
    } cases[] = {
        {{kLaunchSecond, 0}, 0, kLaunchSecond},
        {{kLaunchSecond, 999999}, 3, kLaunchSecond},
        {{kLaunchSecond, 0}, 7, kLaunchSecond + 1},
        // Past the 32-bit end of time in 2038, and in 2100.
        {{2147483647, 500000}, 6, 2147483648LL},
        {{4102444800LL, 0}, 4 * 3600, 4102448400LL},
    };
    for (const Case& c : cases) {
        startAt(c.launch);
        frames(c.quarterSeconds, 0.25);
        EXPECT_EQ(clock->getCurrentTime(), c.expected) << c.launch.seconds << " + " << c.quarterSeconds / 4.0;
    }
}

TEST_F(TimerUtilTest, ReturnFromTheBackgroundCountsTheTimeAway) {
    struct Case {
        int quarterSecondsPlayed;
        int64_t microsecondsAway;
    } cases[] = {
        {4 * 600, 7200LL * 1000000},      // ten minutes of play, two hours away
        {4 * 600 + 3, 7200LL * 1000000},  // a part second played
        {0, 30LL * 1000000},
        {4 * 3599 + 2, 3LL * 86400 * 1000000 + 400000},
    };
    for (const Case& c : cases) {
        startAt({kLaunchSecond, 0});
        frames(c.quarterSecondsPlayed, 0.25);
        // The wall time on return is launch plus play plus absence. For the second case that is
        // 600.75 s + 7200 s, so the clock must show launch + 7800. Unlike normal frames,
        // updateTimer takes over the wall clock, so the result follows its whole second.
        const int64_t wallMicros =
            kLaunchSecond * 1000000LL + c.quarterSecondsPlayed * 250000LL + c.microsecondsAway;
        loom::WallClock::setFixedTime({wallMicros / 1000000, wallMicros % 1000000});
        clock->updateTimer();
        EXPECT_EQ(clock->getCurrentTime(), wallMicros / 1000000)
            << c.quarterSecondsPlayed << " " << c.microsecondsAway;
    }
}

TEST_F(TimerUtilTest, HourlyReloadComesEveryHourOutsideTheSignInScene) {
    struct Case {
        SceneType scene;
        double secondsPlayed;
        int reloads;
    } cases[] = {
        {SCENE_EPISODE, 0.5, 0},  {SCENE_EPISODE, 3599, 0}, {SCENE_EPISODE, 3600, 1},
        {SCENE_EPISODE, 7200, 2}, {SCENE_STAGE, 3600, 1},   {SCENE_NONE, 3600, 1},
        {SCENE_LOGIN, 3600, 0},   {SCENE_LOGIN, 7200, 0},   {SCENE_PUZZLE, 10801, 3},
    };
    for (const Case& c : cases) {
        clock->initTimer();
        loader.modes.clear();
        loader.scene = c.scene;
        // Play is cut into frames of one second and one last frame for the rest, 0.5 s in the
        // first case. This way 10801 s crosses the hour three times, at 3600, 7200 and 10800.
        const int whole = static_cast<int>(c.secondsPlayed);
        frames(whole, 1.0);
        frames(1, c.secondsPlayed - whole);
        EXPECT_EQ(loader.count(2), c.reloads) << "scene " << c.scene << " after " << c.secondsPlayed << " s";
        EXPECT_EQ(loader.count(1), 0);
    }
}

TEST_F(TimerUtilTest, AnHourAtSixtyFramesASecondDoesNotDrift) {
    // 1/60 has no exact binary value, so 216000 additions pile up rounding error. Exact results
    // here mean the error does not shift the second, the hundredth or the hourly reload.
    frames(60 * 3600, 1.0 / 60);
    EXPECT_EQ(clock->getCurrentTime(), kLaunchSecond + 3600);
    EXPECT_EQ(clock->getTimer(), 360000);
    EXPECT_EQ(loader.count(2), 1);
}

TEST_F(TimerUtilTest, RefillPeriodEndsAfter1800SecondsAndAsksForTheNewWands) {
    struct Case {
        int brushTime;
        int brush;
        int membershipType;
        int brushTimeAfter;
        int reloads;
    } cases[] = {
        {1800, 2, 0, -1, 1},  // wands missing: the reply brings them
        {1800, 5, 0, -1, 0},  // already full
        {1800, 2, 1, -1, 0},  // unlimited wands need no refill
        {1799, 2, 0, 1800, 0}, {0, 4, 0, 1, 0}, {-1, 2, 0, -1, 0},
    };
    for (const Case& c : cases) {
        clock->initTimer();
        loader.modes.clear();
        user->brushTime = c.brushTime;
        user->brush = c.brush;
        user->brushMax = 5;
        user->membershipType = c.membershipType;
        // Far enough from zero that the membership cannot end in this frame, which would add a
        // mode 1 reload of its own.
        user->membershipLeftSeconds = 1000;
        frames(1, 1.0);
        EXPECT_EQ(user->brushTime, c.brushTimeAfter) << "from " << c.brushTime << " with " << c.brush;
        EXPECT_EQ(loader.count(1), c.reloads) << "from " << c.brushTime << " with " << c.brush;
    }
}

TEST_F(TimerUtilTest, UnlimitedWandsCountDownAndEndWithAReload) {
    struct Case {
        int type;
        int left;
        int typeAfter;
        int leftAfter;
        int reloads;
    } cases[] = {
        {1, 1, 0, 0, 1},
        {1, 5, 1, 4, 0},
        {2, 0, 0, 0, 1},
        {0, 1, 0, 1, 0},
        // Whatever the count held, the period ends, without wrapping round.
        {1, INT_MIN, 0, INT_MIN, 1},
    };
    for (const Case& c : cases) {
        clock->initTimer();
        loader.modes.clear();
        user->membershipType = c.type;
        user->membershipLeftSeconds = c.left;
        frames(1, 1.0);
        EXPECT_EQ(user->membershipType, c.typeAfter) << c.type << "/" << c.left;
        EXPECT_EQ(user->membershipLeftSeconds, c.leftAfter) << c.type << "/" << c.left;
        EXPECT_EQ(loader.count(1), c.reloads) << c.type << "/" << c.left;
    }
}

TEST_F(TimerUtilTest, OfferCountsDownAndAnnouncesItsEndOnce) {
    struct Case {
        int type;
        int left;
        int typeAfter;
        int leftAfter;
        int events;
    } cases[] = {{1, 1, 0, 0, 1}, {4, 1, 0, 0, 1}, {2, 0, 2, 0, 0}, {2, 10, 2, 8, 0}, {0, 5, 0, 5, 0}};
    for (const Case& c : cases) {
        clock->initTimer();
        offerEvents = 0;
        user->offerType = c.type;
        user->offerLeftSeconds = c.left;
        // Two frames, so that an offer ending in the first gets the chance to announce itself
        // wrongly again in the second.
        frames(2, 1.0);
        EXPECT_EQ(user->offerType, c.typeAfter) << c.type << "/" << c.left;
        EXPECT_EQ(user->offerLeftSeconds, c.leftAfter) << c.type << "/" << c.left;
        EXPECT_EQ(offerEvents, c.events) << c.type << "/" << c.left;
    }
}

TEST_F(TimerUtilTest, ALongFrameRunsTheDutiesOnce) {
    user->brushTime = 10;
    user->brush = 2;
    user->membershipType = 1;
    user->membershipLeftSeconds = 100;
    user->offerType = 1;
    user->offerLeftSeconds = 50;
    struct Step {
        double dt;
        int brushTime;
        int membershipLeft;
        // A frame of 3.0 s moves each counter by one, not three. At 3.5 s no new whole second has
        // been reached, at 4.0 s the next tick comes, and at 4.25 s nothing changes. The current
        // time still counts all four seconds.
        int offerLeft;
    } steps[] = {{3.0, 11, 99, 49}, {0.5, 11, 99, 49}, {0.5, 12, 98, 48}, {0.25, 12, 98, 48}};
    double played = 0;
    for (const Step& s : steps) {
        frames(1, s.dt);
        played += s.dt;
        EXPECT_EQ(user->brushTime, s.brushTime) << "at " << played;
        EXPECT_EQ(user->membershipLeftSeconds, s.membershipLeft) << "at " << played;
        EXPECT_EQ(user->offerLeftSeconds, s.offerLeft) << "at " << played;
    }
    EXPECT_EQ(clock->getCurrentTime(), kLaunchSecond + 4);
}

TEST_F(TimerUtilTest, WithoutALoaderTheDutiesStillRun) {
    TimerUtil::setPlayerStateLoader(nullptr);
    user->brushTime = 1800;
    user->brush = 2;
    user->membershipType = 1;
    user->membershipLeftSeconds = 1;
    // One frame of 3600 s makes the hourly reload, the end of the refill and the end of the
    // membership fall due together, each of which would normally call the loader.
    frames(1, 3600.0);
    EXPECT_EQ(user->brushTime, -1);
    EXPECT_EQ(user->membershipType, 0);
    EXPECT_TRUE(loader.modes.empty());
}

TEST_F(TimerUtilTest, ALoaderThatGoesAwayIsForgotten) {
    {
        // FakeLoader declares no destructor, so the unregistering has to come from its base class.
        // It may clear the registration only when the dying loader is the registered one, as the
        // second half shows with other.
        FakeLoader shortLived;
        TimerUtil::setPlayerStateLoader(&shortLived);
        EXPECT_EQ(TimerUtil::getPlayerStateLoader(), &shortLived);
    }
    EXPECT_EQ(TimerUtil::getPlayerStateLoader(), nullptr);
    user->membershipType = 1;
    user->membershipLeftSeconds = 1;
    frames(1, 1.0);
    EXPECT_EQ(user->membershipType, 0);

    // Another loader going away leaves the registered one in place.
    TimerUtil::setPlayerStateLoader(&loader);
    { FakeLoader other; }
    EXPECT_EQ(TimerUtil::getPlayerStateLoader(), &loader);
}

TEST_F(TimerUtilTest, RunsOnTheSchedulerOutsideAnyScene) {
    loom::Scheduler* scheduler = loom::Director::getInstance()->getScheduler();
    // The clock gets its updates straight from the scheduler. Having no parent and not running as
    // a node, it is not tied to a scene and keeps its time when scenes change.
    EXPECT_TRUE(scheduler->hasUpdate(clock));
    EXPECT_FALSE(scheduler->isTargetPaused(clock));
    EXPECT_FALSE(clock->isRunning());
    EXPECT_EQ(clock->getParent(), nullptr);
}

}  // namespace
