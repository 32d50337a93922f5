// The recording audio backend and the silent default.
#include "engine/audio/recording_audio.h"

namespace engine {
namespace {

// Keeps an audio engine available at all times: audio() returns the installed backend or, with
// none installed, a silent one that still stores volumes and hands out fresh ids. The recorder
// updates its own state first, then logs the call and tells the observer, and last passes the call
// to the forward backend if one is set. Callers see only the recorder's ids.
class SilentAudio : public AudioEngine {
  public:
    void playBackgroundMusic(const std::string&, bool) override {}
    void stopBackgroundMusic(bool) override {}
    void setBackgroundMusicVolume(float v) override { music_ = v; }
    float getBackgroundMusicVolume() const override { return music_; }
    uint32_t playEffect(const std::string&, bool, float, float, float) override { return next_++; }
    void stopEffect(uint32_t) override {}
    void stopAllEffects() override {}
    void setEffectsVolume(float v) override { effects_ = v; }
    float getEffectsVolume() const override { return effects_; }
    void end() override {}

  private:
    float music_ = 1.0f, effects_ = 1.0f;
    uint32_t next_ = 1;
};

SilentAudio& silent() {
    static SilentAudio s;
    return s;
}

// Returns a reference to the pointer itself, so setAudioEngine can assign through it; the local
// static is ready even for calls made during static initialisation.
AudioEngine*& installed() {
    static AudioEngine* engine = nullptr;
    return engine;
}

}  // namespace

AudioEngine& audio() {
    return installed() ? *installed() : silent();
}
void setAudioEngine(AudioEngine* engine) {
    installed() = engine;
}

void RecordingAudio::record(AudioCall call) {
    call.time = clock_ ? clock_() : 0.0;
    calls_.push_back(call);
    // The observer sees the stored, stamped entry. It must copy what it wants to keep, since a
    // later record may move the vector's storage.
    if (observer_) observer_(calls_.back());
}

void RecordingAudio::playBackgroundMusic(const std::string& file, bool loop) {
    music_ = file;
    record({0, "playMusic", file, loop ? 1.0f : 0.0f, 0, loop});
    if (forward_) forward_->playBackgroundMusic(file, loop);
}

void RecordingAudio::stopBackgroundMusic(bool releaseData) {
    music_.clear();
    record({0, "stopMusic", "", releaseData ? 1.0f : 0.0f});
    if (forward_) forward_->stopBackgroundMusic(releaseData);
}

void RecordingAudio::setBackgroundMusicVolume(float volume) {
    musicVolume_ = volume;
    record({0, "musicVolume", "", volume});
    if (forward_) forward_->setBackgroundMusicVolume(volume);
}

uint32_t RecordingAudio::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                    float gain) {
    const uint32_t id = nextId_++;
    // Only loops are tracked, because nothing here learns when a one-shot effect ends.
    if (loop) activeLoops_.insert(id);
    record({0, "playEffect", file, gain, id, loop});
    // The forward backend numbers effects itself: if our id 5 became its 9, stopEffect(5) looks up
    // 5 and stops 9.
    if (forward_) forwardIds_[id] = forward_->playEffect(file, loop, pitch, pan, gain);
    return id;
}

void RecordingAudio::stopEffect(uint32_t id) {
    activeLoops_.erase(id);
    record({0, "stopEffect", "", 0, id});
    if (forward_) {
        if (auto it = forwardIds_.find(id); it != forwardIds_.end()) {
            forward_->stopEffect(it->second);
            forwardIds_.erase(it);
        }
    }
}

void RecordingAudio::stopAllEffects() {
    activeLoops_.clear();
    // After this, stopping an old id is still recorded but no longer forwarded.
    forwardIds_.clear();
    record({0, "stopAllEffects"});
    if (forward_) forward_->stopAllEffects();
}

void RecordingAudio::setEffectsVolume(float volume) {
    effectsVolume_ = volume;
    record({0, "effectsVolume", "", volume});
    if (forward_) forward_->setEffectsVolume(volume);
}

void RecordingAudio::end() {
    record({0, "end"});
    if (forward_) forward_->end();
}

// Counts from the log, so plays from before a clear() are not included.
int RecordingAudio::countEffect(const std::string& file) const {
    int n = 0;
    for (const AudioCall& c : calls_) n += (c.op == "playEffect" && c.file == file) ? 1 : 0;
    return n;
}

}  // namespace engine
