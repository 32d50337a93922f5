// The event stream both front ends can write: one JSON object per line with the simulated time,
// for what the game does to the world (scenes, sounds, settings, links, host calls).
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <string>

#include "app/links.h"
#include "engine/audio.h"
#include "engine/host.h"

namespace app {

using Json = nlohmann::ordered_json;

// A number rounded to `decimals` places, so float noise (0.1f printed as 0.10000000149011612)
// does not hide what the game set.
double tidy(double v, int decimals = 4);
double tidyFloat(float v);

class EventStream {
  public:
    // `clock` gives the simulated seconds each line is stamped with.
    EventStream(std::ostream& out, std::function<double()> clock);

    void emit(const char* kind, Json fields = Json::object());
    void flush();
    // Each line reaches the file as it is written, so a run that dies leaves its trace.
    void setFlushEachLine(bool on) { flushEachLine_ = on; }
    // Hears every line as it is written (the monkey keeps its counts this way).
    void setListener(std::function<void(const Json&)> listener) { listener_ = std::move(listener); }

  private:
    std::ostream& out_;
    std::function<double()> clock_;
    std::function<void(const Json&)> listener_;
    bool flushEachLine_ = false;
};

// Every call on the audio engine, with its arguments, then on to `inner` (which answers the
// ids and volumes the game reads back).
class EventAudio : public engine::AudioEngine {
  public:
    EventAudio(EventStream& events, engine::AudioEngine& inner) : events_(events), inner_(inner) {}

    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override { return inner_.getBackgroundMusicVolume(); }
    uint32_t playEffect(const std::string& file, bool loop, float pitch, float pan,
                        float gain) override;
    void stopEffect(uint32_t id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override { return inner_.getEffectsVolume(); }
    void end() override;

  private:
    EventStream& events_;
    engine::AudioEngine& inner_;
};

// What the game asks of the host, as `url` and `host` events, then on to `inner` (none: the
// call goes no further).
class EventHost : public engine::Host {
  public:
    EventHost(EventStream& events, const Links& links, engine::Host* inner)
        : events_(events), links_(links), inner_(inner) {}

    void openUrl(const std::string& url) override;
    void openMoreGames() override;
    void saveImageToGallery(const std::string& fileName) override;
    void showPhotoNotice() override;
    std::string linkFor(engine::Link which) override;

  private:
    EventStream& events_;
    const Links& links_;
    engine::Host* inner_;
};

// Streams the director's scene changes and every setting written while it lives.
class SceneAndStoreEvents {
  public:
    explicit SceneAndStoreEvents(EventStream& events);
    ~SceneAndStoreEvents();
    SceneAndStoreEvents(const SceneAndStoreEvents&) = delete;
    SceneAndStoreEvents& operator=(const SceneAndStoreEvents&) = delete;
};

}  // namespace app
