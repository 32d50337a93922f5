// The headless driver: the game in simulated time without a window, played by a script.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/event_stream.h"
#include "app/links.h"
#include "app/options.h"
#include "engine/math.h"

namespace engine {
class Application;
class Node;
}  // namespace engine

namespace app {

// --- the engine set-up both front ends share ---

struct LaunchPaths {
    std::string assets;  // the asset root
    std::string data;    // the writable folder; empty: the user's data folder (XDG)
};
// The pack beside the program (or the built-in one) unless --assets names another.
std::string assetDirFor(const Options& options);
// Frame size, asset root and the default search paths, the writable folder, the settings
// store and the labels' fallback font: everything the game expects before its launch.
void prepareEngine(engine::Size framePixels, const LaunchPaths& paths);

// Opens --events PATH for writing, making its folder first; says why on stderr and returns
// false when it cannot.
bool openEventsFile(const std::string& path, std::ofstream& file);

// Where the game begins after its normal start-up: --level N or --screen NAME (neither: the
// splash screen, as always).
struct StartPoint {
    std::optional<int> level;
    std::string screen;

    bool empty() const { return !level && screen.empty(); }
};
StartPoint startPointOf(const Options& options);
// Whether the game has that level or screen; if not, `error` lists the valid ones.
bool isStartable(const StartPoint& start, std::string& error);
// Starts it, right after the launch (an empty start point starts nothing).
bool startAt(const StartPoint& start, std::string& error);

// A design point in the layer's space, as scripts give it, as a world point through the
// game's fit (mrXscale, mrYscale about the centre), and back.
engine::Vec2 layerPointToWorld(engine::Vec2 layerPoint);
engine::Vec2 worldPointToLayer(engine::Vec2 worldPoint);

// --- scripts ---

struct ScriptCommand {
    enum class Kind {
        Wait,
        Tap,
        Down,
        Move,
        Up,
        Down2,
        Move2,
        Up2,
        Drag,
        TapNode,
        DragNode,
        KeyBack,
        Background,
        Foreground,
        Shot,
        Dump
    };
    Kind kind = Kind::Wait;
    int line = 0;
    std::vector<double> numbers;  // in the order written
    std::string text;             // the node name or the file name
};

// Parses a whole script. On a bad line returns nullopt and sets `error` to
// "line N: <reason>".
std::optional<std::vector<ScriptCommand>> parseScript(std::string_view text, std::string& error);

// --- the driver ---

struct HeadlessSettings {
    int width = 1136;  // the frame, in pixels
    int height = 640;
    uint32_t seed = 1;
    std::string assetsDir;  // empty: the bundled pack
    std::string dataDir;    // empty: a new temporary folder, removed afterwards
    std::string shotsDir;   // where relative shot and dump names go; empty: the current folder
    Links links = defaultLinks();
    StartPoint start;            // started right after the launch
    bool flushEachLine = false;  // each event line flushed as written (an --events file)
    // Draws every frame into the shot frame as a window would, for timing whole runs.
    bool drawEveryFrame = false;
};

// Drives the engine and an application one 1/60 s frame at a time and streams what happens
// as JSON lines on `events` (see the help text for the kinds). One driver at a time: it
// installs itself as the engine's audio, host, log sink and observers, and takes them back
// when destroyed.
class HeadlessDriver {
  public:
    static constexpr double kFrame = 1.0 / 60.0;

    HeadlessDriver(HeadlessSettings settings, std::ostream& events);
    ~HeadlessDriver();
    HeadlessDriver(const HeadlessDriver&) = delete;
    HeadlessDriver& operator=(const HeadlessDriver&) = delete;

    // Prepares the engine, launches `app` (which must outlive the driver's use of it) and
    // starts the settings' start point. False when the application could not start.
    bool launch(engine::Application& app);

    // Plays the commands in order. Returns the exit code: 0 at the end of the script or when
    // the game quits, 2 (with `error` set to "line N: <reason>") when a command cannot run.
    int play(const std::vector<ScriptCommand>& script, std::string& error);

    void frame();
    void advance(double seconds);
    // Simulated seconds since launch; it runs on in the background, unlike the director's.
    double time() const { return static_cast<double>(frames_) * kFrame; }
    bool hasQuit() const { return quit_; }
    // A layer-space design point as a world point, through the game's fit.
    engine::Vec2 layerToWorld(engine::Vec2 layerPoint) const;

    // One touch event of finger 1 or 2 (world points), then one frame. Each finger's touches
    // carry their own ids, so the game sees two fingers at once.
    void touchDown(int finger, engine::Vec2 world) { touch(0, world, finger); }
    void touchMove(int finger, engine::Vec2 world) { touch(1, world, finger); }
    void touchUp(int finger, engine::Vec2 world) { touch(2, world, finger); }
    // The back key, pressed and released, then one frame.
    void pressBack();
    // The app leaves / comes back (no frame).
    void enterBackground();
    void enterForeground();
    // Called after every frame (the monkey watches the game's state this way).
    void setFrameObserver(std::function<void()> observer) { frameObserver_ = std::move(observer); }
    EventStream& events() { return *events_; }

    // The running scene as JSON (null when none runs).
    nlohmann::ordered_json dumpScene() const;
    // Draws the current frame (decoding every picture on screen) and writes it as a PNG.
    // False (logged) on failure.
    bool writeShot(const std::string& path);
    // Draws the current frame without writing it. False when there is no frame to draw on.
    bool drawFrame();

    const std::string& dataDir() const { return dataDir_; }

  private:
    class NoticeHost;
    struct Installed;

    std::string outputPath(const std::string& name) const;
    void touch(int phase, engine::Vec2 world, int finger = 1);
    void pollInputSwitch();
    int fail(const ScriptCommand& c, const std::string& why, std::string& error);

    HeadlessSettings settings_;
    std::unique_ptr<EventStream> events_;
    std::unique_ptr<SceneAndStoreEvents> observers_;
    std::unique_ptr<Installed> installed_;
    engine::Application* app_ = nullptr;
    std::string dataDir_;
    bool ownsDataDir_ = false;
    uint64_t frames_ = 0;
    // The id of each finger's current (or next) touch: finger 1 counts up from 1, finger 2
    // down from -1, so they never meet.
    int touchIds_[2] = {1, -1};
    bool inputEnabled_ = true;
    bool quit_ = false;
    std::function<void()> frameObserver_;
};

// `tovani --headless ...`, and the fallback where there is no display: the whole run.
int runHeadless(const Options& options);

}  // namespace app
