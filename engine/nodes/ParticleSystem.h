#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/services/ParticleConfig.h"
#include "engine/services/Texture.h"

namespace loom {

// One live particle, in the system's own points (particles move with the system).
struct Particle {
    Vec2 position;
    Vec2 velocity;
    float age = 0;
    float lifespan = 0;
    float startSize = 0;
    float endSize = 0;
};

// A particle effect read from a particle file (its format is described in ParticleConfig.h): the
// bursts over a cleared stage and a finished jigsaw. While active it emits at the file's rate, up
// to its maximum; each particle flies from around the centre at its angle and speed, falls with
// the gravity and grows or shrinks from its start size to the end size while its colour goes
// from the start colour to the end colour. It stops being active (emitting) once its duration has
// run (a negative duration, -1 in the files, runs until stopped); the particles in the air live
// out their lifespans. Its clock runs while it is in the running scene. The random variances come
// from a generator of its own with a fixed seed, so a burst looks the same on every run.
class ParticleSystem : public Node {
public:
    // Null when the file is missing or is no particle file.
    static ParticleSystem* create(const std::string& file);
    static ParticleSystem* createWithConfig(const ParticleConfig& config);
    bool init(const ParticleConfig& config);
    const char* typeName() const override { return "ParticleSystem"; }
    std::string describeExtra() const override;

    const ParticleConfig& getConfig() const { return config_; }
    const std::string& getFile() const { return file_; }
    float getDuration() const { return config_.duration; }
    // Null when the file names no picture or the picture cannot be loaded.
    Texture* getTexture() const { return texture_.get(); }

    bool isActive() const { return active_; }
    float getElapsed() const { return float(elapsed_); }
    // Ends emitting now.
    void stopSystem() { active_ = false; }
    // Starts again from the beginning.
    void resetSystem();

    const std::vector<Particle>& getParticles() const { return particles_; }
    // The colour of a particle at its age (straight alpha).
    RgbaF colorOf(const Particle& particle) const;
    float sizeOf(const Particle& particle) const;

    void update(float dt) override;
    void draw(Renderer* renderer, const Affine& transform) override;

private:
    void emit();
    float vary(float value, float variance);

    ParticleConfig config_;
    std::string file_;
    RefPtr<Texture> texture_;
    double elapsed_ = 0;
    bool active_ = true;
    std::vector<Particle> particles_;
    double emitDebt_ = 0;
    uint32_t random_ = 1;
};

}  // namespace loom
