/*
 * Checks two stages of the particle code: reading a property list into a ParticleConfig, and
 * running a ParticleSystem built from one. The parsing tests hand text straight to parse, while
 * the others write files and go through create, or fill in a config by hand. Time passes in frames
 * of 1/60 s, so durations, rates and lifespans are checked as frame counts. A bad value inside a
 * sound file costs one field, whereas a bad file gives no system at all.
 */
#include <functional>

#include "EngineTestSupport.h"

namespace {

using loom::ParticleConfig;
using loom::ParticleSystem;
using loom::RgbaF;

// Wraps key and value entries in the XML prolog and the plist root, so a case spells out just the
// entries it is about. The body is pasted in unescaped and has to be well-formed XML by itself.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\"><dict>\n" +
           body + "\n</dict></plist>\n";
}

// The numbers fit each other: 240 particles a second over 0.5 s make 120, which is exactly
// maxParticles. The duration of 0.5 is also what the 30-frame check further down counts on.
const char* const kBurst =
    "<key>duration</key><real>0.5</real>"
    "<key>maxParticles</key><integer>120</integer>"
    "<key>emissionRate</key><real>240</real>"
    "<key>lifespan</key><real>1.2</real><key>lifespanVariance</key><real>0.3</real>"
    "<key>angle</key><real>90</real><key>angleVariance</key><real>45</real>"
    "<key>speed</key><real>300</real><key>speedVariance</key><real>80</real>"
    "<key>gravityX</key><real>0</real><key>gravityY</key><real>-400</real>"
    "<key>startSize</key><real>24</real><key>startSizeVariance</key><real>6</real>"
    "<key>endSize</key><real>4</real>"
    "<key>startColor</key><string>1 0.8 0.2 1</string>"
    "<key>endColor</key><string>1 0.2 0.1 0</string>"
    "<key>sourceVarianceX</key><real>40</real><key>sourceVarianceY</key><real>10</real>"
    "<key>textureFile</key><string>particle/star.png</string>"
    "<key>blendAdditive</key><true/>"
    "<key>emitterType</key><integer>0</integer>";

class ParticleSystemTest : public gktest::EngineTest {};

TEST_F(ParticleSystemTest, EveryFieldOfAParticleFileIsRead) {
    ParticleConfig c;
    // An ASSERT, because after a failed parse the comparisons below would report one misleading
    // mismatch after another.
    ASSERT_TRUE(ParticleConfig::parse(plist(kBurst), c));
    EXPECT_FLOAT_EQ(c.duration, 0.5f);
    EXPECT_EQ(c.maxParticles, 120);
    EXPECT_FLOAT_EQ(c.emissionRate, 240);
    EXPECT_FLOAT_EQ(c.lifespan, 1.2f);
    EXPECT_FLOAT_EQ(c.lifespanVariance, 0.3f);
    EXPECT_FLOAT_EQ(c.angle, 90);
    EXPECT_FLOAT_EQ(c.angleVariance, 45);
    EXPECT_FLOAT_EQ(c.speed, 300);
    EXPECT_FLOAT_EQ(c.speedVariance, 80);
    EXPECT_FLOAT_EQ(c.gravityX, 0);
    EXPECT_FLOAT_EQ(c.gravityY, -400);
    EXPECT_FLOAT_EQ(c.startSize, 24);
    EXPECT_FLOAT_EQ(c.startSizeVariance, 6);
    EXPECT_FLOAT_EQ(c.endSize, 4);
    EXPECT_EQ(c.startColor, RgbaF(1, 0.8f, 0.2f, 1));
    EXPECT_EQ(c.endColor, RgbaF(1, 0.2f, 0.1f, 0));
    EXPECT_FLOAT_EQ(c.sourceVarianceX, 40);
    EXPECT_FLOAT_EQ(c.sourceVarianceY, 10);
    EXPECT_EQ(c.textureFile, "particle/star.png");
}

// An unusable value never fails the whole file: parse returns true for each row and the rest of
// the file still counts.
TEST_F(ParticleSystemTest, OddValuesKeepTheirDefaults) {
    // The check is a function rather than an expected number because the rows look at fields of
    // different types.
    struct Case {
        const char* body;
        std::function<void(const ParticleConfig&)> check;
    };
    // Numbers must be finite and used up completely: "nan", "inf" and "12abc" leave speed at 0,
    // while blanks around " 12 " do no harm. An integer element is accepted for a real field, a
    // real given for maxParticles loses its fraction (12.9 becomes 12), and -5 gives 0. A colour
    // with three numbers gets alpha 1, and components are limited to 0..1, so "2 -1 0.5 1" reads
    // as (1, 0, 0.5, 1).
    const Case cases[] = {
        {"<key>duration</key><string>long</string>",
         [](const ParticleConfig& c) { EXPECT_EQ(c.duration, -1); }},
        {"<key>duration</key><integer>3</integer>",
         [](const ParticleConfig& c) { EXPECT_EQ(c.duration, 3); }},
        {"<key>maxParticles</key><real>12.9</real>",
         [](const ParticleConfig& c) { EXPECT_EQ(c.maxParticles, 12); }},
        {"<key>maxParticles</key><integer>-5</integer>",
         [](const ParticleConfig& c) { EXPECT_EQ(c.maxParticles, 0); }},
        {"<key>speed</key><real>nan</real>", [](const ParticleConfig& c) { EXPECT_EQ(c.speed, 0); }},
        {"<key>speed</key><real>inf</real>", [](const ParticleConfig& c) { EXPECT_EQ(c.speed, 0); }},
        {"<key>speed</key><real>12abc</real>", [](const ParticleConfig& c) { EXPECT_EQ(c.speed, 0); }},
        {"<key>speed</key><real> 12 </real>", [](const ParticleConfig& c) { EXPECT_EQ(c.speed, 12); }},
        {"<key>speed</key><real></real>", [](const ParticleConfig& c) { EXPECT_EQ(c.speed, 0); }},
        {"<key>startColor</key><string>0.5 0.5 0.5</string>",
         [](const ParticleConfig& c) { EXPECT_EQ(c.startColor, RgbaF(0.5f, 0.5f, 0.5f, 1)); }},
        {"<key>startColor</key><string>2 -1 0.5 1</string>",
         [](const ParticleConfig& c) { EXPECT_EQ(c.startColor, RgbaF(1, 0, 0.5f, 1)); }},
        {"<key>startColor</key><string>red</string>",
         [](const ParticleConfig& c) { EXPECT_EQ(c.startColor, RgbaF(1, 1, 1, 1)); }},
        {"<key>endColor</key><real>1</real>",
         [](const ParticleConfig& c) { EXPECT_EQ(c.endColor, RgbaF(1, 1, 1, 1)); }},
        {"<key>lifespan</key><key>speed</key><real>5</real>",
         [](const ParticleConfig& c) {
             // The key before speed has no value. It must not swallow the next key or take the 5,
             // or each later pair would be shifted by one.
             EXPECT_EQ(c.lifespan, 0);
             EXPECT_EQ(c.speed, 5);
         }},
        {"<key>textureFile</key><true/>", [](const ParticleConfig& c) { EXPECT_EQ(c.textureFile, ""); }},
        {"<key>somethingNew</key><real>9</real>",
         [](const ParticleConfig& c) { EXPECT_EQ(c.emissionRate, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        // A new config for each row, so that a value read by an earlier row cannot pass for a
        // default in this one.
        ParticleConfig config;
        ASSERT_TRUE(ParticleConfig::parse(plist(c.body), config));
        c.check(config);
    }
}

// Covers a file that is absent, one with no content, one cut off in the middle, one in another
// format, and two whose elements are not nested as plist over dict. In each case create returns
// null instead of a system with default values.
TEST_F(ParticleSystemTest, MissingOrMalformedFilesGiveNoSystem) {
    writeFile("particle/empty.plist", "");
    writeFile("particle/broken.plist", "<plist><dict><key>duration</key>");
    writeFile("particle/json.plist", "{\"duration\": 1}");
    writeFile("particle/nodict.plist", "<plist version=\"1.0\"><array/></plist>");
    // Well-formed XML with a usable entry; it is refused because its root is the dict itself and
    // not a plist element.
    writeFile("particle/other.plist", "<dict><key>duration</key><real>1</real></dict>");
    for (const char* file : {"particle/missing.plist", "particle/empty.plist", "particle/broken.plist",
                             "particle/json.plist", "particle/nodict.plist", "particle/other.plist"}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(ParticleSystem::create(file), nullptr);
    }
}

TEST_F(ParticleSystemTest, ASystemKeepsItsPlaceAndEndsWhenItsDurationHasRun) {
    // The picture has to be on disk before create runs, since the texture named by the particle
    // file is expected to be there right afterwards.
    ASSERT_TRUE(gktest::writePng(path("particle/star.png"), 16, 16));
    writeFile("particle/particle_texture_001.plist", plist(kBurst));
    loom::Scene* scene = runScene();
    ParticleSystem* burst = ParticleSystem::create("particle/particle_texture_001.plist");
    ASSERT_NE(burst, nullptr);
    burst->setPosition(320, 1000);
    scene->addChild(burst, 1);
    ASSERT_NE(burst->getTexture(), nullptr);
    EXPECT_EQ(burst->getTexture()->getPixelsWide(), 16);

    // 29 frames are about 0.483 s, just short of the 0.5 s duration, so the system must still be
    // emitting.
    frames(29);
    EXPECT_TRUE(burst->isActive());
    frames(1);  // 30 frames of 1/60 s: the half second is over
    EXPECT_FALSE(burst->isActive());
    // Reaching the end does not take the node out of the scene: it keeps its position, and the
    // dump still lists it, now marked as finished.
    EXPECT_EQ(burst->getPosition(), loom::Vec2(320, 1000));
    std::string dump = loom::dumpTree(scene);
    EXPECT_NE(dump.find("ParticleSystem"), std::string::npos) << dump;
    EXPECT_NE(dump.find("file=\"particle/particle_texture_001.plist\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("finished"), std::string::npos) << dump;

    // A finished system can be started again in place; its clock goes back to 0 along with the
    // active flag.
    burst->resetSystem();
    EXPECT_TRUE(burst->isActive());
    EXPECT_EQ(burst->getElapsed(), 0);
}

// A duration of -1 means no end: 600 frames are ten seconds, and the system is still active until
// stopSystem is called. A picture that cannot be found leaves the texture null but does not make
// create fail.
TEST_F(ParticleSystemTest, ASystemWithoutAnEndRunsUntilStoppedAndAMissingPictureIsNoFailure) {
    writeFile("particle/forever.plist", plist("<key>duration</key><real>-1</real>"
                                              "<key>textureFile</key><string>particle/missing.png</string>"));
    loom::Scene* scene = runScene();
    ParticleSystem* glow = ParticleSystem::create("particle/forever.plist");
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->getTexture(), nullptr);
    scene->addChild(glow);
    frames(600);
    EXPECT_TRUE(glow->isActive());
    glow->stopSystem();
    EXPECT_FALSE(glow->isActive());
}

// The expected count is rate times time, limited by maxParticles: 60 a second for 0.5 s gives 30,
// while 1000 a second would give 500 and is held at 50. The rate of 1e30 asks for more particles
// per frame than an int can hold, so the limit must win there too.
TEST_F(ParticleSystemTest, ParticlesComeAtTheRateUpToTheMostAndLiveOutTheirLifespan) {
    const struct {
        const char* name;
        float rate;
        int most;
        std::size_t afterHalfASecond;
    } cases[] = {
        {"at the rate", 60, 100, 30},
        {"never more than the most", 1000, 50, 50},
        {"a rate far beyond any frame", 1e30f, 20, 20},
        {"none without a rate", 0, 100, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        loom::Scene* scene = runScene();
        ParticleConfig config;
        config.duration = 0.5f;
        config.emissionRate = c.rate;
        config.maxParticles = c.most;
        // Twice the emitting time, so no particle has died yet when the particles are counted
        // after 30 frames.
        config.lifespan = 1;
        config.speed = 100;
        config.angle = 90;
        config.startSize = 10;
        config.endSize = 2;
        config.startColor = RgbaF(1, 1, 1, 1);
        config.endColor = RgbaF(1, 0, 0, 0);
        ParticleSystem* burst = ParticleSystem::createWithConfig(config);
        scene->addChild(burst);
        frames(30);
        EXPECT_EQ(burst->getParticles().size(), c.afterHalfASecond);
        EXPECT_FALSE(burst->isActive());
        // The case without a rate has no particles, and front() on an empty list would be
        // undefined.
        if (!burst->getParticles().empty()) {
            // The first ones have flown up for half a second, halfway through their lives.
            const loom::Particle& first = burst->getParticles().front();
            // 100 points a second straight up for 0.5 s is 50. The tolerance of 2 covers a
            // difference of one frame, about 1.7 points. Size and green are likewise midway: from
            // 10 to 2 gives 6, from 1 to 0 gives 0.5.
            EXPECT_NEAR(first.position.y, 50, 2);
            EXPECT_NEAR(burst->sizeOf(first), 6, 0.3f);
            EXPECT_NEAR(burst->colorOf(first).g, 0.5f, 0.03f);
        }
        // Emitting has ended; the last ones born live out their second, then none is left.
        frames(61);
        // The youngest particles lived 60 frames at most from the end of emission; the 61st frame
        // leaves room for rounding.
        EXPECT_TRUE(burst->getParticles().empty());
        // Clears the director before the next case runs its own scene, so scene and burst are not
        // to be used past this point.
        loom::Director::reset();
    }
}

// The 0.1 s duration would be over after 6 frames, yet 60 frames leave the elapsed time at 0,
// because the system was never added to the scene.
TEST_F(ParticleSystemTest, ItsClockStandsStillOutsideTheRunningScene) {
    writeFile("particle/short.plist", plist("<key>duration</key><real>0.1</real>"));
    // No parent holds this system, so the RefPtr has to keep it alive while the frames run.
    loom::RefPtr<ParticleSystem> idle = ParticleSystem::create("particle/short.plist");
    runScene();
    frames(60);
    EXPECT_TRUE(idle->isActive());
    EXPECT_EQ(idle->getElapsed(), 0);
}

}  // namespace
