/*
 * Checks the wall clock that the game reads, both when it follows the system and when a test pins
 * it to a moment or shifts it by some seconds. The cases run one after another on the same global
 * clock, so each setting also has to replace the one before it. Every case then compares
 * WallClock::now() with a system reading taken just before.
 */
#include "EngineTestSupport.h"

namespace {

using loom::WallClock;
using loom::WallTime;

class WallClockTest : public gktest::EngineTest {};

TEST_F(WallClockTest, TheSystemTimeIsSecondsAndMicrosecondsSinceTheEpoch) {
    WallTime now = WallClock::now();
    EXPECT_GT(now.seconds, 1600000000);  // after September 2020
    EXPECT_GE(now.microseconds, 0);
    EXPECT_LT(now.microseconds, 1000000);
}

TEST_F(WallClockTest, TestsCanFixOrShiftTheClock) {
    struct Case {
        const char* name;
        std::function<void()> set;
        std::function<void(const WallTime&, const WallTime&)> check;  // (clock, system)
    };
    const Case cases[] = {
        {"fixed",
         [] {
             WallClock::setFixedTime({1700000000, 250000});
         },
         [](const WallTime& t, const WallTime&) {
             EXPECT_EQ(t, (WallTime{1700000000, 250000}));
         }},
        {"fixed, micros carried",
         [] {
             // Microseconds beyond a full second are carried: 2500000 is two seconds and 500000
             // left over, so 10 becomes 12.
             WallClock::setFixedTime({10, 2500000});
         },
         [](const WallTime& t, const WallTime&) {
             EXPECT_EQ(t, (WallTime{12, 500000}));
         }},
        {"fixed, negative micros",
         [] {
             // Negative microseconds borrow a second: 10 seconds less one microsecond is 9 seconds
             // and 999999.
             WallClock::setFixedTime({10, -1});
         },
         [](const WallTime& t, const WallTime&) {
             EXPECT_EQ(t, (WallTime{9, 999999}));
         }},
        {"three hours ahead", [] { WallClock::setOffsetSeconds(3 * 3600); },
         [](const WallTime& t, const WallTime& sys) {
             EXPECT_GE(t.seconds - sys.seconds, 3 * 3600);
             // The two readings are taken a moment apart, so the difference may run up to 2
             // seconds over.
             EXPECT_LE(t.seconds - sys.seconds, 3 * 3600 + 2);
         }},
        {"a day behind", [] { WallClock::setOffsetSeconds(-86400); },
         [](const WallTime& t, const WallTime& sys) {
             EXPECT_LE(t.seconds - sys.seconds, -86400 + 2);
             EXPECT_GE(t.seconds - sys.seconds, -86400 - 2);
             // A negative offset must move the seconds only and leave the microseconds in their
             // range.
             EXPECT_GE(t.microseconds, 0);
         }},
        {"back to the system", [] { WallClock::useSystemTime(); },
         [](const WallTime& t, const WallTime& sys) { EXPECT_LE(t.seconds - sys.seconds, 2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.set();
        // The system is read first, so time passing between the two calls can only make the
        // difference larger.
        WallTime system = WallClock::systemTime();
        c.check(WallClock::now(), system);
    }
    WallClock::setFixedTime({1700000000, 0});
    EXPECT_EQ(WallClock::nowSeconds(), 1700000000);
}

}  // namespace
