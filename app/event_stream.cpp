// The event stream: lines, the audio and host taps, scene and store observers.
#include "app/event_stream.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>

#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/scene.h"
#include "engine/store.h"

namespace app {

// Going through text gives the double nearest the rounded value, which prints shortest.
double tidy(double v, int decimals) {
    // Formatting with %.*f rounds to a fixed number of decimals, so the loss depends on the size
    // of v: at 4 decimals, 0.00012345 comes back as 0.0001.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
    const double out = std::strtod(buffer, nullptr);
    // A tiny negative such as -0.00001 formats as "-0.0000" and parses to negative zero, which
    // compares equal to 0 and so leaves here as plain 0.0.
    return out == 0 ? 0.0 : out;  // no "-0.0"
}

// Keeps six significant digits instead of a fixed number of decimals, so small values survive:
// 0.00012345f stays 0.00012345, while 1234.5678f becomes 1234.57.
double tidyFloat(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.6g", static_cast<double>(v));
    return std::strtod(buffer, nullptr);
}

// The stream is held by reference and must outlive this object. The clock is asked again for each
// line, so it has to stay callable as long as events can arrive.
EventStream::EventStream(std::ostream& out, std::function<double()> clock)
    : out_(out), clock_(std::move(clock)) {}

// Json is an ordered object, so "t" and "event" lead each line and the caller's fields follow in
// the order given. A field that reuses one of those two keys would replace its value.
void EventStream::emit(const char* kind, Json fields) {
    Json line;
    line["t"] = tidy(clock_());
    line["event"] = kind;
    for (auto& [key, value] : fields.items()) line[key] = value;
    // An indent of -1 keeps the object on one line, and line breaks inside strings are escaped, so
    // a reader can split the output on newlines. The replace handler swaps invalid UTF-8 for a
    // replacement character, where the default handler would throw.
    out_ << line.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
    if (flushEachLine_) out_.flush();
    // The listener gets the Json object, not the printed text, and runs after the line has gone to
    // the stream.
    if (listener_) listener_(line);
}

void EventStream::flush() {
    out_.flush();
}

// --- audio ---

void EventAudio::playBackgroundMusic(const std::string& file, bool loop) {
    events_.emit("audio", {{"call", "playBackgroundMusic"}, {"file", file}, {"loop", loop}});
    inner_.playBackgroundMusic(file, loop);
}

void EventAudio::stopBackgroundMusic(bool releaseData) {
    events_.emit("audio", {{"call", "stopBackgroundMusic"}, {"releaseData", releaseData}});
    inner_.stopBackgroundMusic(releaseData);
}

void EventAudio::setBackgroundMusicVolume(float volume) {
    events_.emit("audio", {{"call", "setBackgroundMusicVolume"}, {"volume", tidyFloat(volume)}});
    inner_.setBackgroundMusicVolume(volume);
}

uint32_t EventAudio::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                float gain) {
    // The inner engine is called first here, unlike in the other taps, because the event has to
    // carry the id it hands out. Later stopEffect events can be matched to this one by that id.
    const uint32_t id = inner_.playEffect(file, loop, pitch, pan, gain);
    events_.emit("audio", {{"call", "playEffect"},
                           {"file", file},
                           {"loop", loop},
                           {"pitch", tidyFloat(pitch)},
                           {"pan", tidyFloat(pan)},
                           {"gain", tidyFloat(gain)},
                           {"id", id}});
    return id;
}

void EventAudio::stopEffect(uint32_t id) {
    events_.emit("audio", {{"call", "stopEffect"}, {"id", id}});
    inner_.stopEffect(id);
}

void EventAudio::stopAllEffects() {
    events_.emit("audio", {{"call", "stopAllEffects"}});
    inner_.stopAllEffects();
}

void EventAudio::setEffectsVolume(float volume) {
    events_.emit("audio", {{"call", "setEffectsVolume"}, {"volume", tidyFloat(volume)}});
    inner_.setEffectsVolume(volume);
}

void EventAudio::end() {
    events_.emit("audio", {{"call", "end"}});
    inner_.end();
}

// --- host ---

void EventHost::openUrl(const std::string& url) {
    // The event is written whether or not there is an inner host, so a run without one still shows
    // what the game asked for.
    events_.emit("url", {{"url", url}});
    if (inner_) inner_->openUrl(url);
}

void EventHost::openMoreGames() {
    events_.emit("host", {{"call", "openMoreGames"}, {"url", links_.moreGames}});
    if (inner_) inner_->openMoreGames();
}

void EventHost::saveImageToGallery(const std::string& fileName) {
    // The "exists" field is worked out before the call is passed on, so it tells whether the game
    // had already written the image. The error_code overload turns a failed lookup into false
    // instead of an exception.
    const std::string path = engine::fileUtils().writablePath() + fileName;
    std::error_code ec;
    events_.emit("host", {{"call", "saveImageToGallery"},
                          {"file", fileName},
                          {"exists", std::filesystem::is_regular_file(path, ec)}});
    if (inner_) inner_->saveImageToGallery(fileName);
}

void EventHost::showPhotoNotice() {
    events_.emit("host", {{"call", "showPhotoNotice"}});
    if (inner_) inner_->showPhotoNotice();
}

// A pure query, so it leaves no event. The inner host's answer wins over the link table.
std::string EventHost::linkFor(engine::Link which) {
    return inner_ ? inner_->linkFor(which) : links_.get(which);
}

// --- scenes and settings ---

SceneAndStoreEvents::SceneAndStoreEvents(EventStream& events) {
    // Both observers hold the stream by reference, so it must outlive this object. They sit in
    // single engine-wide slots, which the destructor empties.
    engine::settingsStore().setWriteObserver(
        [&events](const std::string& key, const std::string& value) {
            events.emit("store", {{"key", key}, {"value", value}});
        });
    engine::Director::get().setSceneObserver([&events](const engine::SceneEvent& e) {
        Json fields{{"name", e.scene ? e.scene->getName() : std::string()}};
        switch (e.kind) {
            case engine::SceneEvent::Started:
                fields["phase"] = "start";
                break;
            case engine::SceneEvent::FadeBegan:
                fields["phase"] = "fade-begin";
                break;
            case engine::SceneEvent::FadeEnded:
                fields["phase"] = "fade-end";
                break;
        }
        // A scene change without a timed transition has neither "duration" nor "color", so readers
        // must treat both as optional.
        if (e.transition.duration > 0) {
            fields["duration"] = tidy(e.transition.duration);
            fields["color"] = {e.transition.color.r, e.transition.color.g, e.transition.color.b};
        }
        events.emit("scene", std::move(fields));
    });
}

SceneAndStoreEvents::~SceneAndStoreEvents() {
    engine::Director::get().setSceneObserver(nullptr);
    engine::settingsStore().setWriteObserver(nullptr);
}

}  // namespace app
