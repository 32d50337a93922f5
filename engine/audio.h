// The audio engine the game talks to: one looping music channel and any number of effects.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

// Effect ids are unique for the whole run and never reused; stopping an id that has
// already ended does nothing. A missing file plays nothing but still returns an id.
// Volumes are properties of their channel: setting the effects volume changes the effects
// that are playing and all later ones, and music volume survives a new play call.
class AudioEngine {
  public:
    virtual ~AudioEngine() = default;

    virtual void playBackgroundMusic(const std::string& file, bool loop) = 0;
    virtual void stopBackgroundMusic(bool releaseData) = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0;
    virtual float getBackgroundMusicVolume() const = 0;

    virtual uint32_t playEffect(const std::string& file, bool loop = false, float pitch = 1.0f,
                                float pan = 0.0f, float gain = 1.0f) = 0;
    virtual void stopEffect(uint32_t id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;
    virtual float getEffectsVolume() const = 0;

    // Shuts the engine down; later calls do nothing.
    virtual void end() = 0;
};

// The audio engine in use. Never null: until a backend is installed, a silent one answers.
AudioEngine& audio();
// Installs a backend (not owned). Passing nullptr restores the silent one.
void setAudioEngine(AudioEngine* engine);

}  // namespace engine
