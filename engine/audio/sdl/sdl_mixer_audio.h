// The audio backend that really plays, through SDL2_mixer.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace engine {

// Music streams on SDL_mixer's music channel; each effect takes a free mixer channel of its
// own, and more channels are allocated (up to kMaxChannels) while all are busy. An effect id
// is bound to the channel it started on only while that channel still plays it, so a stale
// id can never stop a newer sound on the same channel. Until open() succeeds, and after
// end(), nothing is played, but ids and volumes behave exactly as when playing.
// Pitch is ignored: SDL_mixer cannot change it, and the game only asks for 1.
// One instance at a time: SDL_mixer's device is process-wide.
class SdlMixerAudio : public AudioEngine {
  public:
    static constexpr int kInitialChannels = 8;
    static constexpr int kMaxChannels = 64;

    SdlMixerAudio() = default;
    ~SdlMixerAudio() override;
    SdlMixerAudio(const SdlMixerAudio&) = delete;
    SdlMixerAudio& operator=(const SdlMixerAudio&) = delete;

    // Opens the audio device. False (and logged) when there is none; the engine then stays
    // silent. Calling it again while open does nothing and returns true.
    bool open();
    bool isOpen() const { return open_; }

    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override { return musicVolume_; }

    uint32_t playEffect(const std::string& file, bool loop = false, float pitch = 1.0f,
                        float pan = 0.0f, float gain = 1.0f) override;
    void stopEffect(uint32_t id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override { return effectsVolume_; }

    void end() override;

    // The mixer channel that is playing this effect, or -1 when it is not playing.
    int channelOf(uint32_t id) const;
    bool isPlaying(uint32_t id) const { return channelOf(id) >= 0; }
    // The channel count currently allocated (0 while closed).
    int channelCount() const { return static_cast<int>(voices_.size()); }

  private:
    struct Voice {
        uint32_t id = 0;  // the effect last started here; ids are never reused
        float gain = 1.0f;
    };

    Mix_Chunk* chunkFor(const std::string& file);
    int freeChannel();
    void applyVolume(int channel);
    void reportLoadFailure(const std::string& file, const std::string& reason);

    bool open_ = false;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    uint32_t nextId_ = 1;
    std::vector<Voice> voices_;                 // one per allocated mixer channel
    std::map<std::string, Mix_Chunk*> chunks_;  // by full path
    std::set<std::string> reported_;            // files whose failure was already logged
    _Mix_Music* music_ = nullptr;
    std::string musicPath_;  // the full path music_ was loaded from
    bool allBusyReported_ = false;
};

}  // namespace engine
