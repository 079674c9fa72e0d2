/*
 * Runs a particle effect on the processor, from loading its settings to handing the live particles
 * to the renderer. Each update first moves and ages the particles, then removes the expired ones,
 * and only then emits new ones while the system is active. Colour and size are not stored per
 * frame but computed from a particle's age when asked for.
 */
#include "engine/nodes/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/nodes/DescribeText.h"
#include "engine/render/Renderer.h"
#include "engine/services/TextureCache.h"

namespace loom {

ParticleSystem* ParticleSystem::create(const std::string& file) {
    ParticleConfig config;
    if (!ParticleConfig::load(file, config)) return nullptr;
    ParticleSystem* system = createWithConfig(config);
    // Only this route records a file name; a system made straight from a config keeps an empty
    // one.
    if (system) system->file_ = file;
    return system;
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config) {
    return createAutoreleased<ParticleSystem>(config);
}

bool ParticleSystem::init(const ParticleConfig& config) {
    if (!Node::init()) return false;
    config_ = config;
    // The result may be null, and the system still initialises and runs without a picture.
    if (!config_.textureFile.empty()) texture_ = TextureCache::getInstance()->addImage(config_.textureFile);
    scheduleUpdate();
    return true;
}

// The random generator is not rewound, so a replay continues its number sequence instead of
// repeating the first burst.
void ParticleSystem::resetSystem() {
    elapsed_ = 0;
    active_ = true;
    particles_.clear();
    emitDebt_ = 0;
}

void ParticleSystem::update(float dt) {
    for (Particle& particle : particles_) {
        particle.age += dt;
        // Velocity changes before position, so this step's gravity already counts: from rest,
        // gravity -100 and dt 0.1 give velocity -10 and a move of -1.
        particle.velocity += Vec2(config_.gravityX, config_.gravityY) * dt;
        particle.position += particle.velocity * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifespan; }),
                     particles_.end());
    // Stands after the ageing and removal so that particles in the air finish their lives once
    // emitting has stopped.
    if (!active_) return;
    elapsed_ += dt;
    // Never more owed than the system can hold, whatever the rate.
    emitDebt_ = std::min(emitDebt_ + double(config_.emissionRate) * dt, double(config_.maxParticles) + 1);
    // A rate of 25 and dt 0.1 owe 2.5: two are emitted and 0.5 carries over. When the system is
    // full the debt is still paid off, so no backlog bursts out later.
    while (emitDebt_ >= 1) {
        emitDebt_ -= 1;
        if (int(particles_.size()) < config_.maxParticles) emit();
    }
    // Sums of frame times fall a hair short of round durations.
    if (config_.duration >= 0 && elapsed_ + 1e-6 >= config_.duration) active_ = false;
}

// The value moved by up to its variance either way, from the system's own generator.
float ParticleSystem::vary(float value, float variance) {
    random_ = random_ * 1664525u + 1013904223u;
    // The upper 24 bits fit a float exactly, giving a unit from -1 up to just below 1.
    float unit = float(random_ >> 8) / float(1u << 24) * 2 - 1;
    return value + variance * unit;
}

void ParticleSystem::emit() {
    Particle particle;
    particle.position = Vec2(vary(0, config_.sourceVarianceX), vary(0, config_.sourceVarianceY));
    float radians = vary(config_.angle, config_.angleVariance) * float(M_PI) / 180;
    float speed = vary(config_.speed, config_.speedVariance);
    particle.velocity = Vec2(std::cos(radians), std::sin(radians)) * speed;
    particle.lifespan = std::max(0.0f, vary(config_.lifespan, config_.lifespanVariance));
    particle.startSize = std::max(0.0f, vary(config_.startSize, config_.startSizeVariance));
    particle.endSize = std::max(0.0f, config_.endSize);
    // A lifespan varied down to zero yields no particle, though its share of the debt is spent.
    if (particle.lifespan > 0) particles_.push_back(particle);
}

RgbaF ParticleSystem::colorOf(const Particle& p) const {
    // The guard avoids dividing by zero, and the cap keeps an overdue particle at the end colour.
    float t = p.lifespan > 0 ? std::min(1.0f, p.age / p.lifespan) : 1;
    const RgbaF& a = config_.startColor;
    const RgbaF& b = config_.endColor;
    return RgbaF(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
}

float ParticleSystem::sizeOf(const Particle& p) const {
    float t = p.lifespan > 0 ? std::min(1.0f, p.age / p.lifespan) : 1;
    // Start size 10, end size 2 and a quarter of the life gone give 8.
    return p.startSize + (p.endSize - p.startSize) * t;
}

void ParticleSystem::draw(Renderer* renderer, const Affine& transform) {
    if (renderer) renderer->drawParticles(this, transform);
}

std::string ParticleSystem::describeExtra() const {
    std::string out = describe::field("file", file_) + describe::number("duration", config_.duration);
    if (!config_.textureFile.empty()) out += describe::field("texture", config_.textureFile);
    out += active_ ? " active" : " finished";
    return out;
}

}  // namespace loom
