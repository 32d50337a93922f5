// An audio backend that plays nothing and records every call, stamped with a clock.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio.h"

namespace engine {

struct AudioCall {
    double time = 0;   // from the clock given to the recorder
    std::string op;    // playMusic, stopMusic, musicVolume, playEffect, stopEffect,
                       // stopAllEffects, effectsVolume, end
    std::string file;  // for playMusic and playEffect
    float value = 0;   // volume, or loop (0/1) for playMusic
    uint32_t id = 0;   // for playEffect and stopEffect
    bool loop = false;
};

class RecordingAudio : public AudioEngine {
  public:
    using Clock = std::function<double()>;
    using Observer = std::function<void(const AudioCall&)>;

    explicit RecordingAudio(Clock clock = {}) : clock_(std::move(clock)) {}

    // Called with every call as it is recorded (the headless driver streams them).
    void setObserver(Observer observer) { observer_ = std::move(observer); }
    // A backend that really plays, forwarded every call (may be null).
    void setForward(AudioEngine* forward) { forward_ = forward; }

    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override { return musicVolume_; }
    uint32_t playEffect(const std::string& file, bool loop, float pitch, float pan,
                        float gain) override;
    void stopEffect(uint32_t id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override { return effectsVolume_; }
    void end() override;

    const std::vector<AudioCall>& calls() const { return calls_; }
    void clear() { calls_.clear(); }
    // How many effects of this file were started.
    int countEffect(const std::string& file) const;
    // Looping effects started and not yet stopped.
    const std::set<uint32_t>& activeLoops() const { return activeLoops_; }
    const std::string& currentMusic() const { return music_; }

  private:
    void record(AudioCall call);

    Clock clock_;
    Observer observer_;
    AudioEngine* forward_ = nullptr;
    std::vector<AudioCall> calls_;
    std::set<uint32_t> activeLoops_;
    std::map<uint32_t, uint32_t> forwardIds_;  // our id -> the forwarded backend's id
    std::string music_;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    uint32_t nextId_ = 1;
};

}  // namespace engine
