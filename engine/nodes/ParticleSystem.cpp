#include "engine/nodes/ParticleSystem.h"

#include "engine/nodes/DescribeText.h"
#include "engine/services/TextureCache.h"

namespace loom {

ParticleSystem* ParticleSystem::create(const std::string& file) {
    ParticleConfig config;
    if (!ParticleConfig::load(file, config)) return nullptr;
    ParticleSystem* system = createWithConfig(config);
    if (system) system->file_ = file;
    return system;
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config) {
    return createAutoreleased<ParticleSystem>(config);
}

bool ParticleSystem::init(const ParticleConfig& config) {
    if (!Node::init()) return false;
    config_ = config;
    if (!config_.textureFile.empty()) texture_ = TextureCache::getInstance()->addImage(config_.textureFile);
    scheduleUpdate();
    return true;
}

void ParticleSystem::resetSystem() {
    elapsed_ = 0;
    active_ = true;
}

void ParticleSystem::update(float dt) {
    if (!active_) return;
    elapsed_ += dt;
    // Sums of frame times fall a hair short of round durations.
    if (config_.duration >= 0 && elapsed_ + 1e-6 >= config_.duration) active_ = false;
}

std::string ParticleSystem::describeExtra() const {
    std::string out = describe::field("file", file_) + describe::number("duration", config_.duration);
    if (!config_.textureFile.empty()) out += describe::field("texture", config_.textureFile);
    out += active_ ? " active" : " finished";
    return out;
}

}  // namespace loom
