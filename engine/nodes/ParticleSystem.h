#pragma once

#include <string>

#include "engine/core/Node.h"
#include "engine/services/ParticleConfig.h"
#include "engine/services/Texture.h"

namespace loom {

// A particle effect read from a particle file (its format is described in ParticleConfig.h): the
// bursts over a cleared stage and a finished jigsaw. Headless it emits nothing; it keeps its
// fields, its position and its clock, and stops being active once its duration has run (a
// negative duration, -1 in the files, runs until stopped). Its clock runs while it is in the running scene.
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

    void update(float dt) override;

private:
    ParticleConfig config_;
    std::string file_;
    RefPtr<Texture> texture_;
    double elapsed_ = 0;
    bool active_ = true;
};

}  // namespace loom
