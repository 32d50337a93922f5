// The SDL2_mixer backend: music, effect channels and their ids, volumes.
#include "engine/audio/sdl/sdl_mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/file_utils.h"
#include "engine/log.h"

namespace engine {
namespace {

// The game's "off" levels (0.0001 and the like) land on 0 here, which is what they mean.
int toMixVolume(float volume) {
    if (!(volume > 0.0f)) return 0;  // also NaN
    if (volume >= 1.0f) return MIX_MAX_VOLUME;
    return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
}

Uint8 toPanLevel(float level) {
    return static_cast<Uint8>(std::lround(255.0f * std::clamp(level, 0.0f, 1.0f)));
}

constexpr const char* kNotFound = "not found on the asset search paths";

}  // namespace

SdlMixerAudio::~SdlMixerAudio() {
    end();
}

bool SdlMixerAudio::open() {
    if (open_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("audio: no audio device (%s); playing nothing", SDL_GetError());
        return false;
    }
    // Without the MP3 decoder WAV files still play, so this is not fatal.
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
        log("audio: no MP3 decoder (%s); MP3 files will be silent", Mix_GetError());
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("audio: cannot open the audio device (%s); playing nothing", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kInitialChannels);
    voices_.assign(kInitialChannels, Voice{});
    // Volumes set while closed must hold once sound is possible.
    Mix_VolumeMusic(toMixVolume(musicVolume_));
    allBusyReported_ = false;
    open_ = true;
    return true;
}

void SdlMixerAudio::end() {
    if (!open_) return;
    open_ = false;
    // Halt before freeing: the mixer thread must not be reading a chunk as it goes.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [path, chunk] : chunks_) Mix_FreeChunk(chunk);
    chunks_.clear();
    if (music_) Mix_FreeMusic(music_);
    music_ = nullptr;
    musicPath_.clear();
    voices_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerAudio::reportLoadFailure(const std::string& file, const std::string& reason) {
    // A missing sound is often asked for again and again; once is enough to notice it.
    if (reported_.insert(file).second)
        log("audio: cannot load %s: %s", file.c_str(), reason.c_str());
}

void SdlMixerAudio::playBackgroundMusic(const std::string& file, bool loop) {
    if (!open_) return;
    const std::string path = fileUtils().fullPathForFilename(file);
    // A new track replaces the old one even when the new one cannot play.
    Mix_HaltMusic();
    if (path.empty()) {
        reportLoadFailure(file, kNotFound);
        return;
    }
    if (music_ && musicPath_ != path) {
        Mix_FreeMusic(music_);
        music_ = nullptr;
        musicPath_.clear();
    }
    if (!music_) {
        music_ = Mix_LoadMUS(path.c_str());
        if (!music_) {
            reportLoadFailure(file, Mix_GetError());
            return;
        }
        musicPath_ = path;
    }
    // SDL_mixer keeps the music volume across plays; setting it first means the first
    // samples already play at the game's level.
    Mix_VolumeMusic(toMixVolume(musicVolume_));
    if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) {
        log("audio: cannot play %s: %s", file.c_str(), Mix_GetError());
    }
}

void SdlMixerAudio::stopBackgroundMusic(bool releaseData) {
    if (!open_) return;
    Mix_HaltMusic();
    if (releaseData && music_) {
        Mix_FreeMusic(music_);
        music_ = nullptr;
        musicPath_.clear();
    }
}

void SdlMixerAudio::setBackgroundMusicVolume(float volume) {
    musicVolume_ = volume;
    if (open_) Mix_VolumeMusic(toMixVolume(volume));
}

Mix_Chunk* SdlMixerAudio::chunkFor(const std::string& file) {
    // Looked up every time because the search paths may change after a first failure
    // (the game adds its folders after start-up has begun).
    const std::string path = fileUtils().fullPathForFilename(file);
    if (path.empty()) {
        reportLoadFailure(file, kNotFound);
        return nullptr;
    }
    if (auto it = chunks_.find(path); it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        reportLoadFailure(file, Mix_GetError());
        return nullptr;
    }
    chunks_.emplace(path, chunk);
    return chunk;
}

int SdlMixerAudio::freeChannel() {
    const int count = channelCount();
    for (int ch = 0; ch < count; ++ch) {
        if (!Mix_Playing(ch)) return ch;
    }
    if (count >= kMaxChannels) return -1;
    const int grown = std::min(count * 2, kMaxChannels);
    if (Mix_AllocateChannels(grown) != grown) return -1;
    voices_.resize(static_cast<size_t>(grown));
    for (int ch = count; ch < grown; ++ch) applyVolume(ch);
    return count;
}

void SdlMixerAudio::applyVolume(int channel) {
    Mix_Volume(channel, toMixVolume(effectsVolume_ * voices_[static_cast<size_t>(channel)].gain));
}

uint32_t SdlMixerAudio::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                   float gain) {
    (void)pitch;
    const uint32_t id = nextId_++;
    if (!open_) return id;
    Mix_Chunk* chunk = chunkFor(file);
    if (!chunk) return id;
    const int ch = freeChannel();
    if (ch < 0) {
        if (!allBusyReported_) {
            log("audio: all %d channels are busy; %s and later overflows are not played",
                kMaxChannels, file.c_str());
            allBusyReported_ = true;
        }
        return id;
    }
    Voice& voice = voices_[static_cast<size_t>(ch)];
    voice = Voice{id, gain};
    applyVolume(ch);
    // The mixer drops a channel's panning when its sound ends, so only a panned effect
    // needs to set it.
    if (pan > 0.0f || pan < 0.0f)
        Mix_SetPanning(ch, toPanLevel(1.0f - pan), toPanLevel(1.0f + pan));
    if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) {
        log("audio: cannot play %s: %s", file.c_str(), Mix_GetError());
        voice.id = 0;
    }
    return id;
}

int SdlMixerAudio::channelOf(uint32_t id) const {
    if (!open_ || id == 0) return -1;
    // The channel is still this id's only while no later effect has started on it, and a
    // finished sound no longer plays; both checks keep a stale id from touching a newer one.
    for (int ch = 0; ch < channelCount(); ++ch) {
        if (voices_[static_cast<size_t>(ch)].id == id) return Mix_Playing(ch) ? ch : -1;
    }
    return -1;
}

void SdlMixerAudio::stopEffect(uint32_t id) {
    const int ch = channelOf(id);
    if (ch >= 0) Mix_HaltChannel(ch);
}

void SdlMixerAudio::stopAllEffects() {
    if (open_) Mix_HaltChannel(-1);
}

void SdlMixerAudio::setEffectsVolume(float volume) {
    effectsVolume_ = volume;
    if (!open_) return;
    for (int ch = 0; ch < channelCount(); ++ch) applyVolume(ch);
}

}  // namespace engine
