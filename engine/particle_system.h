// Particle systems from particle-designer property lists (XML plist files).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/render/renderer.h"
#include "engine/texture.h"

namespace engine {

enum class ParticlePositionType { Free, Relative, Grouped };

// A particle system has no content size: its box is the point at its position. It simulates
// whether visible or not, under the engine's shared random engine (deterministic when seeded).
// Stopping ends the emission while live particles finish; resetting clears the live particles
// and starts the emission (and its duration) again. A system with a finite duration removes
// itself from its parent once it has stopped emitting and its last particle has died, unless
// auto-removal is switched off (systems that are stopped at once and reset later).
// A file that is missing or malformed gives an empty system that emits nothing (logged).
class ParticleSystem : public Node {
  public:
    ParticleSystem();
    ~ParticleSystem() override;
    static ParticleSystem* create(const std::string& plistFile);
    // The most particles a system keeps alive, whatever its file asks (logged when capped).
    static constexpr int kMostParticles = 5000;

    const char* typeName() const override { return "ParticleSystem"; }
    const std::string& getFile() const { return file_; }

    void stopSystem();
    void resetSystem();
    bool isActive() const { return active_; }
    int getParticleCount() const;
    bool isEmpty() const { return getParticleCount() == 0; }

    // Seconds of emission after a reset; -1 emits for ever.
    void setDuration(float seconds) { duration_ = seconds; }
    float getDuration() const { return duration_; }
    void setPositionType(ParticlePositionType type) { positionType_ = type; }
    ParticlePositionType getPositionType() const { return positionType_; }
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }
    void setTexture(TexturePtr texture);
    void setTexture(const std::string& file);
    const TexturePtr& getTexture() const { return texture_; }

    void onEnter() override;
    void update(double dt) override;
    void draw(Renderer& renderer, const Affine& world, const DrawState& state) override;

  private:
    // Implementation state (definition, live particles, emission clock) is the
    // implementation's own.
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string file_;
    TexturePtr texture_;
    float duration_ = -1;
    bool active_ = false;
    bool autoRemove_ = true;
    ParticlePositionType positionType_ = ParticlePositionType::Free;
};

}  // namespace engine
