// Tests for the SDL2_mixer backend on SDL's dummy audio device.
#include "engine/audio/sdl/sdl_mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/file_utils.h"
#include "engine/log.h"

namespace {

namespace fs = std::filesystem;

// Collects log lines for as long as it lives by swapping in its own sink and putting the earlier
// one back. The sink holds a pointer to this object, so the object has to stay where it was built.
// Nested captures must end in reverse order, which block scope gives.
class LogCapture {
  public:
    LogCapture()
        : previous_(
              engine::setLogSink([this](std::string_view line) { lines_.emplace_back(line); })) {}
    ~LogCapture() { engine::setLogSink(std::move(previous_)); }
    const std::vector<std::string>& lines() const { return lines_; }

  private:
    // Declared before previous_ because members are built in this order: the initializer of
    // previous_ installs the sink, and a line logged from then on needs a vector that already
    // exists.
    std::vector<std::string> lines_;
    engine::LogSink previous_;
};

// Appends the low bytes of value, least significant first, as WAV headers and samples need. With 2
// bytes, 22050 (0x5622) becomes 0x22, 0x56.
void putLE(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xffu));
}

// 0.1 s of a quiet square wave, 16-bit mono PCM at 22050 Hz.
std::string tinyWav() {
    constexpr uint32_t kRate = 22050, kSamples = kRate / 10;
    std::string pcm;
    for (uint32_t i = 0; i < kSamples; ++i) {
        // Each level lasts 25 samples, so a full wave takes 50, which is 441 Hz. The cast wraps
        // -1000 to 0xFC18, its two's complement form, before putLE splits it.
        putLE(pcm, static_cast<uint16_t>((i / 25) % 2 ? 1000 : -1000), 2);
    }
    std::string wav = "RIFF";
    // The RIFF size leaves out the first 8 bytes: 36 more header bytes plus the samples. Here that
    // is 36 + 2205 * 2 = 4446.
    putLE(wav, 36 + static_cast<uint32_t>(pcm.size()), 4);
    wav += "WAVEfmt ";
    putLE(wav, 16, 4);
    putLE(wav, 1, 2);  // PCM
    putLE(wav, 1, 2);  // mono
    putLE(wav, kRate, 4);
    // Bytes per second, then bytes per sample frame, then bits per sample. All three follow from
    // 16-bit mono, so they change together with the format.
    putLE(wav, kRate * 2, 4);
    putLE(wav, 2, 2);
    putLE(wav, 16, 2);
    wav += "data";
    putLE(wav, static_cast<uint32_t>(pcm.size()), 4);
    return wav + pcm;
}

// Gives each test its own folder of sounds and an audio object that is still closed. Tests call
// openDevice() themselves, which lets some of them set volumes or play sounds before a device
// exists.
class SdlMixerAudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        // mkdtemp replaces the six X in place, so it needs a writable buffer, and dir_ can be
        // taken from the pattern only after the call.
        std::string pattern = ::testing::TempDir() + "audio_test.XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        // The temporary stream closes at the end of the statement, so the whole file is written
        // before a test loads it.
        std::ofstream(dir_ + "/tone.wav", std::ios::binary) << tinyWav();
        std::ofstream(dir_ + "/other.wav", std::ios::binary) << tinyWav();
        // This file is found but cannot be decoded, a different failure from a name that does not
        // exist.
        std::ofstream(dir_ + "/broken.wav", std::ios::binary) << "RIFF, but nothing more";
        savedPaths_ = engine::fileUtils().searchPaths();
        engine::fileUtils().setSearchPaths({dir_});
    }
    void TearDown() override {
        // Sound is shut down before the search paths change and the files go away. The error_code
        // form of remove_all below keeps a failed cleanup from throwing.
        audio_.end();
        engine::fileUtils().setSearchPaths(savedPaths_);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    void openDevice() { ASSERT_TRUE(audio_.open()) << "SDL's dummy audio driver must open"; }

    std::string dir_;
    std::vector<std::string> savedPaths_;
    engine::SdlMixerAudio audio_;
};

TEST_F(SdlMixerAudioTest, OpensTheDummyDeviceOnce) {
    openDevice();
    EXPECT_TRUE(audio_.isOpen());
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_EQ(audio_.channelCount(), engine::SdlMixerAudio::kInitialChannels);
    // Starts after the first open(), so the check covers only what the second call logs.
    LogCapture log;
    EXPECT_TRUE(audio_.open());
    EXPECT_TRUE(log.lines().empty());
    // Opened once, not twice: a single end() releases SDL's audio entirely.
    audio_.end();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

// Ids must grow whether a sound plays, fails to load or has no device. As last starts at 0, the
// first check also shows that 0 is not handed out as an id.
TEST_F(SdlMixerAudioTest, IdsAreUniqueAndIncreasingWhateverHappensToTheSound) {
    struct Play {
        const char* file;
        bool loop;
    };
    const Play plays[] = {{"tone.wav", false},    {"tone.wav", false},  {"tone.wav", true},
                          {"missing.wav", false}, {"broken.wav", true}, {"other.wav", true},
                          {"tone.wav", false}};
    enum class State { Open, NeverOpened, Ended };
    for (State state : {State::Open, State::NeverOpened, State::Ended}) {
        SCOPED_TRACE(static_cast<int>(state));
        engine::SdlMixerAudio audio;
        if (state != State::NeverOpened) {
            ASSERT_TRUE(audio.open());
        }
        if (state == State::Ended) audio.end();
        // Keeps the expected complaints about unplayable files out of the test output.
        LogCapture quiet;
        uint32_t last = 0;
        // The second round runs after stopAllEffects(), which must not restart the numbering.
        for (int round = 0; round < 2; ++round) {
            for (const Play& p : plays) {
                const uint32_t id = audio.playEffect(p.file, p.loop);
                EXPECT_GT(id, last) << p.file;
                last = id;
            }
            audio.stopAllEffects();
        }
    }
}

TEST_F(SdlMixerAudioTest, AStaleIdNeverStopsANewerSoundOnItsChannel) {
    openDevice();
    // Loops, so nothing ends by itself while the test looks.
    const uint32_t first = audio_.playEffect("tone.wav", true);
    const int channel = audio_.channelOf(first);
    ASSERT_GE(channel, 0);
    audio_.stopEffect(first);
    EXPECT_FALSE(audio_.isPlaying(first));

    const uint32_t second = audio_.playEffect("tone.wav", true);
    // The test only means something if the second sound reuses the channel of the first. Otherwise
    // stopping a stale id could not hit it anyway.
    ASSERT_EQ(audio_.channelOf(second), channel);
    const uint32_t missing = audio_.playEffect("missing.wav");
    // An id already stopped (twice), zero, the id of a sound that failed to load, and one not
    // handed out yet.
    for (uint32_t stale : {first, first, 0u, missing, second + 1000u}) {
        audio_.stopEffect(stale);
        EXPECT_TRUE(audio_.isPlaying(second)) << "stopping " << stale;
    }

    audio_.stopAllEffects();
    EXPECT_FALSE(audio_.isPlaying(second));
    const uint32_t third = audio_.playEffect("other.wav", true);
    ASSERT_EQ(audio_.channelOf(third), channel);
    // Same check for an id that was ended by stopAllEffects() instead of stopEffect().
    audio_.stopEffect(second);
    EXPECT_TRUE(audio_.isPlaying(third));
    audio_.stopEffect(third);
    EXPECT_FALSE(audio_.isPlaying(third));
}

// The getters return the exact float that was set, even outside 0 to 1, while the mixer gets a
// rounded and clamped level: 0.1 * 128 = 12.8 gives 13, 0.37 * 128 = 47.36 gives 47, and 1.5 gives
// 128.
TEST_F(SdlMixerAudioTest, VolumesReadBackExactlyAndReachTheMixer) {
    struct Case {
        float volume;
        int mixLevel;  // of MIX_MAX_VOLUME = 128
    };
    // The game's own levels, with the tiny "off" values that must not be rounded away.
    const Case cases[] = {{0.1f, 13},  {0.0001f, 0}, {0.00001f, 0}, {0.0002f, 0},
                          {0.002f, 0}, {1.0f, 128},  {0.5f, 64},    {0.0f, 0},
                          {0.37f, 47}, {1.5f, 128},  {-0.5f, 0}};
    // The closed pass has to come first, because both passes share audio_ and the second one opens
    // it.
    for (bool open : {false, true}) {
        if (open) {
            openDevice();
        }
        // A looping effect keeps a channel occupied, so its level can be read throughout the
        // cases.
        const uint32_t shower = open ? audio_.playEffect("tone.wav", true) : 0;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.volume) + (open ? " open" : " closed"));
            audio_.setBackgroundMusicVolume(c.volume);
            audio_.setEffectsVolume(c.volume);
            EXPECT_EQ(audio_.getBackgroundMusicVolume(), c.volume);
            EXPECT_EQ(audio_.getEffectsVolume(), c.volume);
            if (!open) continue;
            // Passing -1 to the SDL_mixer volume calls reads the level without changing it.
            EXPECT_EQ(Mix_VolumeMusic(-1), c.mixLevel);
            EXPECT_EQ(Mix_Volume(audio_.channelOf(shower), -1), c.mixLevel);
        }
    }
}

TEST_F(SdlMixerAudioTest, EffectsVolumeAppliesToPlayingAndLaterEffectsTimesGain) {
    openDevice();
    // The last argument is the gain: 1.0 * 0.5 * 128 = 64. Halving the effects volume then gives
    // 32.
    const uint32_t half = audio_.playEffect("tone.wav", true, 1.0f, 0.0f, 0.5f);
    auto level = [this](uint32_t id) { return Mix_Volume(audio_.channelOf(id), -1); };
    EXPECT_EQ(level(half), 64);
    audio_.setEffectsVolume(0.5f);
    EXPECT_EQ(level(half), 32);
    const uint32_t full = audio_.playEffect("other.wav", true);
    EXPECT_EQ(level(full), 64);
    // Going to the background must silence a loop that is already running.
    audio_.setEffectsVolume(0.0001f);
    EXPECT_EQ(level(half), 0);
    EXPECT_EQ(level(full), 0);
    // Gain 2 cannot lift the "off" volume: 0.0001 * 2 * 128 is about 0.03 and rounds to 0. At full
    // volume the same effect would reach 256 and is held at 128.
    const uint32_t later = audio_.playEffect("tone.wav", true, 1.0f, 0.0f, 2.0f);
    EXPECT_EQ(level(later), 0);
    audio_.setEffectsVolume(1.0f);
    // The level is worked out again from volume and gain, so a spell at 0 does not lose the 0.5
    // gain.
    EXPECT_EQ(level(half), 64);
    EXPECT_EQ(level(full), 128);
    EXPECT_EQ(level(later), 128);
    // A panned effect plays like any other.
    const uint32_t panned = audio_.playEffect("tone.wav", true, 1.0f, -1.0f, 1.0f);
    EXPECT_TRUE(audio_.isPlaying(panned));
}

TEST_F(SdlMixerAudioTest, MusicVolumeSurvivesNewPlays) {
    audio_.setBackgroundMusicVolume(0.1f);  // set before the device exists
    openDevice();
    // The volume set while closed is applied by open(): 0.1 * 128 rounds to 13.
    EXPECT_EQ(Mix_VolumeMusic(-1), 13);

    audio_.playBackgroundMusic("tone.wav", true);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_VolumeMusic(-1), 13);
    audio_.stopBackgroundMusic(false);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    audio_.playBackgroundMusic("tone.wav", true);
    EXPECT_EQ(Mix_VolumeMusic(-1), 13);
    EXPECT_EQ(audio_.getBackgroundMusicVolume(), 0.1f);

    audio_.setBackgroundMusicVolume(0.0001f);
    audio_.playBackgroundMusic("other.wav", true);  // a new track replaces the old one
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);
    EXPECT_EQ(audio_.getBackgroundMusicVolume(), 0.0001f);

    audio_.stopBackgroundMusic(true);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    audio_.setBackgroundMusicVolume(0.1f);
    audio_.playBackgroundMusic("other.wav", true);  // loads again after the release
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_VolumeMusic(-1), 13);
}

TEST_F(SdlMixerAudioTest, AFileThatCannotLoadIsSilenceLoggedOnce) {
    struct Case {
        const char* file;
        const char* reason;  // part of the log line
    };
    const Case cases[] = {{"missing.wav", "not found"}, {"broken.wav", ""}};
    openDevice();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        LogCapture log;
        std::set<uint32_t> ids;
        for (int i = 0; i < 3; ++i) {
            const uint32_t id = audio_.playEffect(c.file);
            EXPECT_FALSE(audio_.isPlaying(id));
            ids.insert(id);
        }
        EXPECT_EQ(ids.size(), 3u);
        // Music asks for the same file after three effects did, and the log must still hold one
        // line in total.
        audio_.playBackgroundMusic(c.file, true);
        ASSERT_EQ(log.lines().size(), 1u);
        const std::string prefix = std::string("audio: cannot load ") + c.file + ": ";
        // rfind with position 0 matches only at the start, so this tests for a prefix.
        EXPECT_EQ(log.lines()[0].rfind(prefix, 0), 0u) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find(c.reason), std::string::npos) << log.lines()[0];
        EXPECT_GT(log.lines()[0].size(), prefix.size()) << "no reason given";
    }
    // Asking for a track that cannot play still ends the one that was playing.
    audio_.playBackgroundMusic("tone.wav", true);
    ASSERT_EQ(Mix_PlayingMusic(), 1);
    audio_.playBackgroundMusic("missing.wav", true);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
}

TEST_F(SdlMixerAudioTest, ChannelsGrowWhileBusyUpToTheLimit) {
    openDevice();
    constexpr int kMax = engine::SdlMixerAudio::kMaxChannels;
    LogCapture log;
    std::vector<uint32_t> ids;
    std::set<int> channels;
    // Asks for six more loops than there can be channels. The first kMax must each get their own
    // channel; the rest stay silent but still receive unique ids, with one log line for all six.
    for (int i = 0; i < kMax + 6; ++i) {
        ids.push_back(audio_.playEffect("tone.wav", true));
        if (i < kMax) channels.insert(audio_.channelOf(ids.back()));
    }
    EXPECT_EQ(audio_.channelCount(), kMax);
    EXPECT_EQ(channels.size(), static_cast<size_t>(kMax));
    EXPECT_EQ(channels.count(-1), 0u);
    for (int i = kMax; i < kMax + 6; ++i) EXPECT_FALSE(audio_.isPlaying(ids[i]));
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(std::set<uint32_t>(ids.begin(), ids.end()).size(), ids.size());

    audio_.stopAllEffects();
    for (uint32_t id : ids) EXPECT_FALSE(audio_.isPlaying(id));
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(SdlMixerAudioTest, WithoutADeviceEverythingIsSilentButConsistent) {
    ::setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    LogCapture log;
    EXPECT_FALSE(audio_.open());
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].rfind("audio: ", 0), 0u) << log.lines()[0];
    EXPECT_FALSE(audio_.isOpen());
    EXPECT_EQ(audio_.channelCount(), 0);

    audio_.setBackgroundMusicVolume(0.1f);
    audio_.playBackgroundMusic("tone.wav", true);
    audio_.setEffectsVolume(0.0001f);
    const uint32_t a = audio_.playEffect("tone.wav", true);
    const uint32_t b = audio_.playEffect("tone.wav");
    EXPECT_GT(b, a);
    EXPECT_FALSE(audio_.isPlaying(a));
    audio_.stopEffect(a);
    audio_.stopAllEffects();
    audio_.stopBackgroundMusic(true);
    audio_.end();
    EXPECT_EQ(audio_.getBackgroundMusicVolume(), 0.1f);
    EXPECT_EQ(audio_.getEffectsVolume(), 0.0001f);
    // Still the single line from the failed open(): none of the calls made without a device logs
    // anything.
    EXPECT_EQ(log.lines().size(), 1u);

    // The device may turn up later.
    EXPECT_TRUE(audio_.open());
    // The volume chosen while no device existed is handed to the mixer once open() succeeds.
    EXPECT_EQ(Mix_VolumeMusic(-1), 13);
}

TEST_F(SdlMixerAudioTest, EndClosesTheMixerOnceAndLaterCallsAreSilent) {
    openDevice();
    audio_.playBackgroundMusic("tone.wav", true);
    const uint32_t loop = audio_.playEffect("tone.wav", true);
    audio_.setEffectsVolume(0.5f);
    audio_.end();
    EXPECT_FALSE(audio_.isOpen());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    audio_.end();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);

    const uint32_t after = audio_.playEffect("tone.wav", true);
    // Numbering goes on across end(), so an id from before it cannot match a later sound.
    EXPECT_GT(after, loop);
    EXPECT_FALSE(audio_.isPlaying(after));
    audio_.stopEffect(loop);
    audio_.playBackgroundMusic("tone.wav", true);
    EXPECT_EQ(audio_.getEffectsVolume(), 0.5f);
}

}  // namespace
