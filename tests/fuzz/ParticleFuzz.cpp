// A particle file as the stage and jigsaw scenes load it: read, built into a particle system in
// the running scene, described as the host prints it and run for a second and a half. A file
// that reads has only finite numbers, colours within 0..1 and no negative particle count.
#include <cmath>
#include <cstdint>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneDump.h"
#include "engine/nodes/ParticleSystem.h"
#include "fuzz/FuzzSupport.h"

namespace {

bool isUnit(float value) {
    return value >= 0 && value <= 1;
}

bool isUnitColour(const loom::RgbaF& colour) {
    return isUnit(colour.r) && isUnit(colour.g) && isUnit(colour.b) && isUnit(colour.a);
}

bool allFinite(const loom::ParticleConfig& c) {
    const float numbers[] = {c.duration, c.emissionRate,    c.lifespan,       c.lifespanVariance,
                             c.angle,    c.angleVariance,   c.speed,          c.speedVariance,
                             c.gravityX, c.gravityY,        c.startSize,      c.startSizeVariance,
                             c.endSize,  c.sourceVarianceX, c.sourceVarianceY};
    for (float number : numbers)
        if (!std::isfinite(number)) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzz::freshInstall();
    const std::string file = fuzz::writableDir() + "particle/fuzz.plist";
    fuzz::writeFile(file, fuzz::text(data, size));
    loom::ParticleConfig config;
    if (loom::ParticleConfig::load(file, config)) {
        fuzz::require(allFinite(config), "a particle file gives finite numbers");
        fuzz::require(config.maxParticles >= 0, "a particle file gives no negative particle count");
        fuzz::require(isUnitColour(config.startColor) && isUnitColour(config.endColor),
                      "a particle file gives colours within 0..1");
    }
    loom::Scene* scene = loom::Scene::create();
    loom::Director::getInstance()->runWithScene(scene);
    if (loom::ParticleSystem* particles = loom::ParticleSystem::create(file)) {
        scene->addChild(particles);
        loom::dumpTree(scene);
    }
    fuzz::runFrames(90);
    return 0;
}
