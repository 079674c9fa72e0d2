/*
 * Checks two pieces of the soak run without starting a host: KillPoint, which recognises the
 * moment to kill from lines of the host's output, and the parsing of the soak's command line.
 */
#include <gtest/gtest.h>

#include "desktop/KillPoint.h"
#include "desktop/SoakRun.h"

namespace {

TEST(KillPointTest, APointIsReachedAfterItsCountOfItsOwnLines) {
    // The paint line is the first of the two to count, the next two lines belong to other moments,
    // and the potion line is the second.
    KillPoint point(KillPoint::MidStage, 2);
    EXPECT_FALSE(point.reachedWith("== The player paints step A of stage 4 (5 x 5): 4 strokes."));
    EXPECT_FALSE(point.reachedWith("== Stage 4 is cleared; the player taps Next."));
    EXPECT_FALSE(point.reachedWith("== Logic stage scene, frame 300 (5.00 s):"));
    EXPECT_TRUE(point.reachedWith("== The player uses the potion on cell (1, 2)."));

    const struct {
        KillPoint::Kind kind;
        const char* line;
    } lines[] = {
        {KillPoint::Launch, "== Sign-in scene, frame 1 (0.02 s):"},
        {KillPoint::Map, "== The map shows episode 1: best stage 0, 5 of 5 wands, 100 gold, 0 pieces."},
        {KillPoint::AfterResultCard, "== Stage 12 is cleared; the player taps Next."},
        {KillPoint::MidJigsaw, "== The player places piece 3 of 25."},
    };
    for (const auto& c : lines) {
        SCOPED_TRACE(c.line);
        // Trying each kind against the line also proves that no other kind claims it.
        for (int kind = 0; kind < KillPoint::kKinds; ++kind)
            EXPECT_EQ(KillPoint::isLineOf(static_cast<KillPoint::Kind>(kind), c.line), kind == c.kind)
                << kind;
    }
    // The fixed seed makes the 50 picks repeatable; the range check relies on Launch and MidJigsaw
    // being the first and last kinds.
    std::mt19937 random(3);
    for (int i = 0; i < 50; ++i) {
        KillPoint picked = KillPoint::pick(random);
        EXPECT_GE(picked.kind(), KillPoint::Launch);
        EXPECT_LE(picked.kind(), KillPoint::MidJigsaw);
    }
}

TEST(SoakRunTest, CommandLinesAreReadOrRefused) {
    // Minutes and lives in the refused rows are fillers, since the loop moves on before comparing
    // them. With no arguments the defaults are 10 minutes and 0 lives, although an explicit 0 is
    // refused for either.
    const struct {
        std::vector<std::string> arguments;
        bool ok;
        double minutes;
        int lives;
    } cases[] = {
        {{}, true, 10, 0},
        {{"--minutes", "2.5", "--lives", "4", "--seed", "9", "--dir", "/tmp/x"}, true, 2.5, 4},
        {{"--minutes", "0"}, false, 0, 0},
        {{"--minutes"}, false, 0, 0},
        {{"--lives", "1.5"}, false, 0, 0},
        {{"--lives", "0"}, false, 0, 0},
        {{"--dir", ""}, false, 0, 0},
        {{"--fast"}, false, 0, 0},
    };
    for (const auto& c : cases) {
        SoakRun::Options options;
        std::string error;
        EXPECT_EQ(SoakRun::parse(c.arguments, &options, &error), c.ok) << c.arguments.size();
        EXPECT_EQ(error.empty(), c.ok);
        if (!c.ok) continue;
        EXPECT_EQ(options.minutes, c.minutes);
        EXPECT_EQ(options.lives, c.lives);
    }
}

}  // namespace
