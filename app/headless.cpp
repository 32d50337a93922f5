// The headless driver: script parsing, the simulated frame loop, the event stream and scene dumps.
#include "app/headless.h"

#include <SDL.h>
#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/asset_location.h"
#include "app/demo_script.h"
#include "app/host_desktop.h"
#include "engine/application.h"
#include "engine/audio.h"
#include "engine/audio/recording_audio.h"
#include "engine/director.h"
#include "engine/durable_file.h"
#include "engine/file_utils.h"
#include "engine/host.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/render/sdl/sdl_capture_renderer.h"
#include "engine/render/sdl/software_frame.h"
#include "engine/render_texture.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/store.h"
#include "game/core/app_delegate.h"
#include "game/core/direct_start.h"
#include "game/core/globals.h"

#ifdef _WIN32
#include "engine/platform/windows_files.h"
#endif

namespace app {
namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

constexpr const char* kFallbackFont = "fonts/ARLRDBD.TTF";
constexpr const char* kSettingsFile = "settings.txt";
constexpr const char* kSavedPictureFile = "Image_Save.png";

// The temporaries of the game's own durable writes, and the names earlier versions gave
// theirs (mkstemp's six characters after the settings file's name; one fixed name for the
// picture). A parent's "settings.txt.backup" has the shape of the first but is spared.
std::vector<engine::LeftoverPattern> leftoversOfTheGame() {
    return {engine::temporariesOf(kSettingsFile),
            engine::temporariesOf(kSavedPictureFile),
            {std::string(kSettingsFile) + ".", 6, true},
            {std::string(kSavedPictureFile) + ".tmp", 0}};
}

}  // namespace

// --- engine set-up ---

std::string assetDirFor(const Options& options) {
    return assetsFor(options.assetsDir);
}

// The order matters: the writable path must be set before the two calls that read it back.
// Leftovers go before the store is opened. The settings name is appended to writablePath() with no
// separator, so that path has to end in one, while the asset path gets its "/" here.
void prepareEngine(engine::Size framePixels, const LaunchPaths& paths) {
    engine::Director::get().setFrameSize(framePixels);
    engine::FileUtils& files = engine::fileUtils();
    files.setAssetRoot(paths.assets);
    files.setSearchPaths({"", "sounds", "particles", "skeletons"});
    files.setWritablePath(paths.data);
    engine::Label::setFallbackFont(paths.assets + "/" + kFallbackFont);
    // Writes cut off by a kill leave their temporaries behind; nothing else would remove them.
    engine::removeLeftovers(files.writablePath(), leftoversOfTheGame());
    engine::settingsStore().open(files.writablePath() + kSettingsFile);
}

// Errors from making the folder are dropped on purpose, since the open that follows fails too if
// the folder is really absent. On failure the message is already on stderr, so the caller only has
// to return its code.
bool openEventsFile(const std::string& path, std::ofstream& file) {
    const fs::path p(path);
    std::error_code ec;
    if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
    file.open(path);
    if (!file) std::cerr << "tovani: cannot write the events to " << path << "\n";
    return static_cast<bool>(file);
}

StartPoint startPointOf(const Options& options) {
    return {options.level, options.screen};
}

// A level wins over a screen when both are given, and a start point with neither passes. startAt()
// tests in the same order, so the place checked here is the place started there.
bool isStartable(const StartPoint& start, std::string& error) {
    if (start.level) return game::isStartableLevel(*start.level, error);
    if (!start.screen.empty()) return game::isStartableScreen(start.screen, error);
    return true;
}

bool startAt(const StartPoint& start, std::string& error) {
    if (start.level) return game::startLevelDirectly(*start.level, error);
    if (!start.screen.empty()) return game::startScreenDirectly(start.screen, error);
    return true;
}

// Scales a point about the window's centre, which stays where it is. In an 800 x 480 window with
// mrXscale 1.2, x = 500 becomes 400 + 100 * 1.2 = 520, while x = 400 stays 400.
engine::Vec2 layerPointToWorld(engine::Vec2 p) {
    const engine::Size win = engine::Director::get().getWinSize();
    const engine::Vec2 centre{win.width / 2, win.height / 2};
    return {centre.x + (p.x - centre.x) * mrXscale, centre.y + (p.y - centre.y) * mrYscale};
}

// The inverse of layerPointToWorld() while both scales are nonzero: with the same 800 wide window
// and scale 1.2, x = 520 gives 400 + 120 / 1.2 = 500.
engine::Vec2 worldPointToLayer(engine::Vec2 p) {
    const engine::Size win = engine::Director::get().getWinSize();
    const engine::Vec2 centre{win.width / 2, win.height / 2};
    // A scale of zero would divide by zero, so it counts as 1 and the point passes through
    // unchanged on that axis.
    const float sx = mrXscale != 0 ? mrXscale : 1.0f;
    const float sy = mrYscale != 0 ? mrYscale : 1.0f;
    return {centre.x + (p.x - centre.x) / sx, centre.y + (p.y - centre.y) / sy};
}

// --- scripts ---

std::optional<std::vector<ScriptCommand>> parseScript(std::string_view text, std::string& error) {
    using Kind = ScriptCommand::Kind;
    // One row per command. The parser picks one of three argument shapes from it: the key command,
    // a file name, or an optional node name followed by a fixed count of numbers.
    struct Grammar {
        std::string_view word;
        Kind kind;
        int numbers;  // how many numbers follow (after the name, for node commands)
        const char* usage;
        bool named = false;  // a node name comes first
        bool file = false;   // a file name is the argument
        bool fileOptional = false;
    };
    // A new command that fits one of these shapes needs a row here, a Kind and a case in play().
    // If its last number is a duration, it also belongs in the `timed` test below.
    static constexpr Grammar kGrammar[] = {
        {"wait", Kind::Wait, 1, "wait S"},
        {"tap", Kind::Tap, 2, "tap X Y"},
        {"down", Kind::Down, 2, "down X Y"},
        {"move", Kind::Move, 2, "move X Y"},
        {"up", Kind::Up, 2, "up X Y"},
        {"down2", Kind::Down2, 2, "down2 X Y"},
        {"move2", Kind::Move2, 2, "move2 X Y"},
        {"up2", Kind::Up2, 2, "up2 X Y"},
        {"drag", Kind::Drag, 5, "drag X1 Y1 X2 Y2 S"},
        {"tapnode", Kind::TapNode, 0, "tapnode NAME", true},
        {"dragnode", Kind::DragNode, 3, "dragnode NAME X Y S", true},
        {"key", Kind::KeyBack, 0, "key back"},
        {"background", Kind::Background, 0, "background"},
        {"foreground", Kind::Foreground, 0, "foreground"},
        {"shot", Kind::Shot, 0, "shot FILE", false, true},
        {"dump", Kind::Dump, 0, "dump [FILE]", false, true, true},
    };

    // It is all or nothing: the first bad line returns nullopt and drops the commands read so far.
    // A script with no commands gives an empty list, which is a valid result and not an error.
    std::vector<ScriptCommand> commands;
    std::istringstream in{std::string(text)};
    std::string raw;
    int lineNo = 0;
    auto bad = [&](const std::string& why) {
        error = "line " + std::to_string(lineNo) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(in, raw)) {
        // Counted before blank and comment lines are skipped, so the number in a message matches
        // the line in the script file, starting from 1.
        ++lineNo;
        // A "#" starts a comment wherever it stands, even inside a word, so node and file names in
        // a script cannot contain one.
        if (const size_t hash = raw.find('#'); hash != std::string::npos) raw.resize(hash);
        std::istringstream words(raw);
        std::vector<std::string> tokens;
        for (std::string w; words >> w;) tokens.push_back(w);
        if (tokens.empty()) continue;

        const Grammar* g = nullptr;
        for (const Grammar& candidate : kGrammar) {
            if (candidate.word == tokens[0]) g = &candidate;
        }
        if (!g) return bad("unknown command \"" + tokens[0] + "\"");
        ScriptCommand c;
        c.kind = g->kind;
        c.line = lineNo;
        const size_t args = tokens.size() - 1;
        const std::string usage = std::string("expected \"") + g->usage + "\"";

        if (g->kind == Kind::KeyBack) {
            if (args != 1) return bad(usage);
            if (tokens[1] != "back")
                return bad("unknown key \"" + tokens[1] + "\" (" + usage + ")");
        } else if (g->file) {
            if (args > 1) return bad(usage + " (a file name cannot hold blanks)");
            if (args == 0 && !g->fileOptional) return bad(usage);
            // With no name given, text stays empty, which play() reads as "put the dump in the
            // event stream".
            if (args == 1) c.text = tokens[1];
        } else {
            const size_t named = g->named ? 1 : 0;
            // Commands without a node name need the exact count. With a name, extra words are
            // allowed because they belong to the name, so only a minimum is checked: one word plus
            // the numbers.
            if (args < named + static_cast<size_t>(g->numbers) ||
                (!g->named && args != static_cast<size_t>(g->numbers))) {
                return bad(usage);
            }
            // A node name may hold blanks: it is everything before the numbers.
            const size_t firstNumber = tokens.size() - static_cast<size_t>(g->numbers);
            // The numbers are counted back from the end. "dragnode Play Button 100 200 0.5" has 6
            // tokens and 3 numbers, so firstNumber is 3 and the name is "Play Button". Runs of
            // blanks between words shrink to one, so a node name with a double blank cannot be
            // matched.
            if (g->named) {
                for (size_t i = 1; i < firstNumber; ++i) {
                    if (i > 1) c.text.push_back(' ');
                    c.text += tokens[i];
                }
                if (c.text.empty()) return bad(usage);
            }
            for (size_t i = firstNumber; i < tokens.size(); ++i) {
                const std::string& t = tokens[i];
                char* end = nullptr;
                const double v = std::strtod(t.c_str(), &end);
                // Three ways to fail: nothing numeric at the start ("abc"), something left over
                // ("12px"), or a value that is not finite, such as "nan", "inf" or an overflowing
                // "1e999". Later code rounds these values to frame counts and casts them to float.
                if (end == t.c_str() || *end != '\0' || !std::isfinite(v)) {
                    return bad("\"" + t + "\" is not a number (" + usage + ")");
                }
                c.numbers.push_back(v);
            }
            // In all three commands the time is the last number, hence back(). Zero is allowed: a
            // wait of 0 runs no frame, and a drag of 0 still makes one move.
            const bool timed =
                g->kind == Kind::Wait || g->kind == Kind::Drag || g->kind == Kind::DragNode;
            if (timed && c.numbers.back() < 0)
                return bad("a time cannot be negative (" + usage + ")");
        }
        commands.push_back(std::move(c));
    }
    return commands;
}

// --- the event stream ---

// The host behind the event tap: it touches nothing outside the data folder, but the photo
// notice is still drawn, so screenshots show it.
class HeadlessDriver::NoticeHost : public engine::Host {
  public:
    NoticeHost(const Links& links, Banner& banner, const HeadlessDriver& driver)
        : links_(links), banner_(banner), driver_(driver) {}

    void openUrl(const std::string&) override {}
    void openMoreGames() override {}
    void saveImageToGallery(const std::string&) override {}
    // The notice is stamped with the driver's simulated time, the same clock drawFrame() passes to
    // the banner, so how long it shows does not depend on how fast the run goes.
    void showPhotoNotice() override { banner_.show(kPhotoNoticeText, driver_.time()); }
    std::string linkFor(engine::Link which) override { return links_.get(which); }

  private:
    const Links& links_;
    Banner& banner_;
    const HeadlessDriver& driver_;
};

// What the driver installs into the engine, in the order it is taken back.
struct HeadlessDriver::Installed {
    // Each wrapper keeps a reference or pointer to a member declared above it: audio to recorder,
    // notices to banner, host to notices. Members are destroyed in reverse order, so a wrapper
    // goes before what it wraps. The links are held by reference too, so the settings must outlive
    // this object.
    Installed(EventStream& events, const HeadlessSettings& settings, const HeadlessDriver& driver)
        : recorder([&driver] { return driver.time(); }),
          audio(events, recorder),
          notices(settings.links, banner, driver),
          host(events, settings.links, &notices),
          frame(settings.width, settings.height) {}

    engine::RecordingAudio recorder;
    EventAudio audio;
    Banner banner;
    NoticeHost notices;
    EventHost host;
    engine::SdlCaptureRenderer capture;
    engine::SoftwareFrame frame;
    engine::LogSink previousSink;
};

// The director and the game's globals are process-wide, so both are reset before anything is
// installed; otherwise a second driver in one process would start from the state the first one
// left.
HeadlessDriver::HeadlessDriver(HeadlessSettings settings, std::ostream& events)
    : settings_(std::move(settings)),
      events_(std::make_unique<EventStream>(events, [this] { return time(); })) {
    events_->setFlushEachLine(settings_.flushEachLine);
    engine::Director::get().reset();
    game::resetGlobals();

    dataDir_ = settings_.dataDir;
    if (dataDir_.empty()) {
        // mkdtemp() replaces the X's in the buffer it is given, so the pattern is a writable
        // string and holds the real folder name afterwards.
        std::string pattern = (fs::temp_directory_path() / "tovani-headless-XXXXXX").string();
        if (::mkdtemp(pattern.data())) {
            dataDir_ = pattern;
            ownsDataDir_ = true;
        } else {
            // This fixed name may be shared with other runs, so ownsDataDir_ is not set and the
            // destructor leaves the folder alone.
            dataDir_ = (fs::temp_directory_path() / "tovani-headless").string();
        }
    }

    // Built from settings_, not from the parameter, which has been moved from by now and would not
    // outlive the constructor.
    installed_ = std::make_unique<Installed>(*events_, settings_, *this);
    EventStream& out = *events_;
    // Engine lines go to the stream alone, so stderr stays for the driver's own errors.
    installed_->previousSink = engine::setLogSink([&out](std::string_view line) {
        out.emit("log", {{"line", std::string(line)}});
    });
    // The engine is handed plain addresses inside *installed_, so the destructor has to clear each
    // of them before installed_ is released.
    engine::setAudioEngine(&installed_->audio);
    engine::setHost(&installed_->host);
    engine::setCaptureRenderer(&installed_->capture);
    observers_ = std::make_unique<SceneAndStoreEvents>(out);

    engine::Director& director = engine::Director::get();
    // The flag is what stops a run: advance(), the drag loop and play() test it between frames, so
    // the frame in which the game ends still completes.
    director.setEndObserver([this] {
        quit_ = true;
        events_->emit("quit");
    });
    // Seeded before launch(), so random draws made while the game starts are repeatable as well.
    engine::sharedRandom().seed(settings_.seed);
}

HeadlessDriver::~HeadlessDriver() {
    // Scenes go first, while the audio and the host they may call on are still ours.
    engine::Director::get().reset();
    installed_->banner.clear();
    // The observers write to the event stream, so they go while events_ is still there.
    observers_.reset();
    engine::Director::get().setEndObserver(nullptr);
    engine::setCaptureRenderer(nullptr);
    engine::setHost(nullptr);
    engine::setAudioEngine(nullptr);
    // The sink installed by the constructor refers to *events_, and the one to put back is stored
    // in *installed_, so this must come before installed_ is released.
    engine::setLogSink(installed_->previousSink);
    events_->flush();
    installed_.reset();
    if (ownsDataDir_) {
        // The error code overload keeps a failed removal from throwing out of a destructor. Only a
        // folder made by this driver is removed; one named in the settings stays.
        std::error_code ec;
        fs::remove_all(dataDir_, ec);
    }
}

bool HeadlessDriver::launch(engine::Application& app) {
    // The app is not owned. The background and foreground commands call it through this pointer,
    // so it must live as long as commands are played.
    app_ = &app;
    const std::string assets = assetsFor(settings_.assetsDir);
    prepareEngine({static_cast<float>(settings_.width), static_cast<float>(settings_.height)},
                  {assets, dataDir_});
    bool ok = app.applicationDidFinishLaunching();
    // The start point is applied only after the app has launched. If it is refused, the reason
    // goes out as a "log" event, because the log sink is already the stream.
    if (ok && !settings_.start.empty()) {
        std::string error;
        ok = startAt(settings_.start, error);
        if (!ok) engine::log("tovani: %s", error.c_str());
    }
    // Polled here too, so a switch made during start-up is reported before the first frame.
    pollInputSwitch();
    return ok;
}

// Reports changes only, by comparing with the last state seen. Since it looks once per frame,
// input turned off and on again within one frame leaves no event.
void HeadlessDriver::pollInputSwitch() {
    const bool on = engine::Director::get().eventDispatcher().isEnabled();
    if (on == inputEnabled_) return;
    inputEnabled_ = on;
    events_->emit("input", {{"enabled", on}});
}

// The one place simulated time moves. The count goes up before the main loop, so whatever reads it
// during the loop sees the new frame's number. The observer runs last, when the frame's events and
// drawing are done.
void HeadlessDriver::frame() {
    ++frames_;
    engine::Director::get().mainLoop(kFrame);
    pollInputSwitch();
    if (settings_.drawEveryFrame) drawFrame();
    if (frameObserver_) frameObserver_();
}

void HeadlessDriver::advance(double seconds) {
    // Rounds to the nearest whole frame. With a frame of 1/60 s, 0.5 s gives 30 frames, and 0.005
    // s is 0.3 of a frame and gives none.
    const long n = std::lround(seconds / kFrame);
    for (long i = 0; i < n && !quit_; ++i) frame();
}

engine::Vec2 HeadlessDriver::layerToWorld(engine::Vec2 p) const {
    return layerPointToWorld(p);
}

// Queues one touch event and runs one frame to deliver it, so each call costs a frame: a tap takes
// two. Phase 0 is down, 1 is move, 2 is up.
void HeadlessDriver::touch(int phase, engine::Vec2 world, int finger) {
    engine::Director& d = engine::Director::get();
    const size_t f = finger == 2 ? 1 : 0;
    const int id = touchIds_[f];
    switch (phase) {
        case 0:
            d.queueTouchBegan(id, world);
            break;
        case 1:
            d.queueTouchMoved(id, world);
            break;
        default:
            d.queueTouchEnded(id, world);
            break;
    }
    frame();
    // The id changes only after the finger lifts, so down, moves and up share one id and the next
    // touch gets a fresh one. The two fingers count in opposite directions.
    if (phase == 2) touchIds_[f] += f == 0 ? 1 : -1;
}

// The app is told first and the director second; enterForeground() undoes this in reverse order.
// Neither runs a frame, and before launch() there is no app to tell.
void HeadlessDriver::enterBackground() {
    if (app_) app_->applicationDidEnterBackground();
    engine::Director::get().enterBackground();
}

void HeadlessDriver::enterForeground() {
    engine::Director::get().enterForeground();
    if (app_) app_->applicationWillEnterForeground();
}

void HeadlessDriver::pressBack() {
    engine::Director::get().queueKeyPressed(engine::KeyCode::Back);
    engine::Director::get().queueKeyReleased(engine::KeyCode::Back);
    frame();
}

// Relative names go under shotsDir, absolute ones are kept: with shotsDir "out", "a/b.png" becomes
// "out/a/b.png" and the folder "out/a" is made. A failure to make it shows up when the caller
// writes the file.
std::string HeadlessDriver::outputPath(const std::string& name) const {
    fs::path p(name);
    if (p.is_relative() && !settings_.shotsDir.empty()) p = fs::path(settings_.shotsDir) / p;
    std::error_code ec;
    if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
    return p.string();
}

// Draws the current state without advancing time. The banner is drawn after the scene so that it
// lies on top.
bool HeadlessDriver::drawFrame() {
    engine::SoftwareFrame& f = installed_->frame;
    if (!f.ok()) return false;
    engine::SdlRenderer& r = f.renderer();
    r.beginFrame(f.width(), f.height());
    engine::Director::get().drawScene(r);
    installed_->banner.draw(r, time());
    r.endFrame();
    // SDL can hold draw calls back in a batch; the flush carries them out so the frame's pixels
    // are complete before they are read.
    SDL_RenderFlush(r.sdlRenderer());
    return true;
}

// Draws afresh first, so a shot is current even when drawEveryFrame is off.
bool HeadlessDriver::writeShot(const std::string& path) {
    return drawFrame() && installed_->frame.savePng(path);
}

namespace {

Json nodeToJson(engine::Node* n) {
    Json j;
    j["name"] = n->getName();
    j["type"] = n->typeName();
    // nlohmann turns a braced list of plain numbers into an array, so this is written as [x, y].
    // The rounding keeps float noise out of dumps that may be compared.
    j["position"] = {tidy(n->getPositionX(), 3), tidy(n->getPositionY(), 3)};
    const engine::Rect box = n->getWorldBoundingBox();
    j["box"] = {tidy(box.origin.x, 3), tidy(box.origin.y, 3), tidy(box.size.width, 3),
                tidy(box.size.height, 3)};
    j["scale"] = {tidy(n->getScaleX(), 4), tidy(n->getScaleY(), 4)};
    j["rotation"] = tidy(n->getRotation(), 3);
    j["opacity"] = n->getOpacity();
    j["visible"] = n->isVisible();
    j["tag"] = n->getTag();
    j["z"] = n->getLocalZOrder();
    // "texture" and "text" appear only on sprites and labels, so a reader of the dump must expect
    // the keys to be absent.
    if (auto* s = dynamic_cast<engine::Sprite*>(n)) j["texture"] = s->getTextureFile();
    if (auto* l = dynamic_cast<engine::Label*>(n)) j["text"] = l->getString();
    j["actions"] = n->getNumberOfRunningActions();
    Json children = Json::array();
    for (engine::Node* c : n->getChildren()) children.push_back(nodeToJson(c));
    j["children"] = std::move(children);
    return j;
}

}  // namespace

// With no running scene the result is a JSON null, which a dump command writes out as such.
Json HeadlessDriver::dumpScene() const {
    engine::Scene* s = engine::Director::get().getRunningScene();
    return s ? nodeToJson(s) : Json();
}

int HeadlessDriver::fail(const ScriptCommand& c, const std::string& why, std::string& error) {
    error = "line " + std::to_string(c.line) + ": " + why;
    return 2;
}

// Plays the commands in order, each finishing its frames before the next starts. If the game
// quits, the remaining commands are skipped and the result is still 0; a command that fails ends
// the run with 2.
int HeadlessDriver::play(const std::vector<ScriptCommand>& script, std::string& error) {
    using Kind = ScriptCommand::Kind;
    for (const ScriptCommand& c : script) {
        if (quit_) break;
        const auto& v = c.numbers;
        // Reads the pair starting at index i, so a drag takes its start from at(0), its end from
        // at(2) and its time from v[4].
        auto at = [&](size_t i) {
            return layerToWorld({static_cast<float>(v[i]), static_cast<float>(v[i + 1])});
        };
        auto drag = [&](engine::Vec2 from, engine::Vec2 to, double seconds) {
            touch(0, from);
            // At least one step, which keeps the division below from being by zero. At 1/60 s a
            // frame, 0.5 s gives 30 moves, 32 frames with the down and the up; the last k is
            // exactly 1, so the finger reaches `to` before it lifts.
            const long steps = std::max(1L, std::lround(seconds / kFrame));
            for (long i = 1; i <= steps && !quit_; ++i) {
                const float k = static_cast<float>(i) / static_cast<float>(steps);
                touch(1, from + (to - from) * k);
            }
            touch(2, to);
        };
        // The box is already in world coordinates, so the centre skips layerToWorld(), unlike the
        // target of a dragnode. It is looked up once, when the command runs, and does not follow a
        // node that moves afterwards.
        auto nodeCentre = [&](engine::Vec2& out) {
            engine::Scene* s = engine::Director::get().getRunningScene();
            engine::Node* n = s ? s->findByName(c.text) : nullptr;
            if (!n) return false;
            out = n->getWorldBoundingBox().center();
            return true;
        };
        engine::Vec2 centre;
        switch (c.kind) {
            case Kind::Wait:
                advance(v[0]);
                break;
            case Kind::Tap:
                touch(0, at(0));
                touch(2, at(0));
                break;
            case Kind::Down:
                touch(0, at(0));
                break;
            case Kind::Move:
                touch(1, at(0));
                break;
            case Kind::Up:
                touch(2, at(0));
                break;
            case Kind::Down2:
                touch(0, at(0), 2);
                break;
            case Kind::Move2:
                touch(1, at(0), 2);
                break;
            case Kind::Up2:
                touch(2, at(0), 2);
                break;
            case Kind::Drag:
                drag(at(0), at(2), v[4]);
                break;
            case Kind::TapNode:
                if (!nodeCentre(centre))
                    return fail(c, "no node named \"" + c.text + "\" in the running scene", error);
                touch(0, centre);
                touch(2, centre);
                break;
            case Kind::DragNode:
                if (!nodeCentre(centre))
                    return fail(c, "no node named \"" + c.text + "\" in the running scene", error);
                drag(centre, at(0), v[2]);
                break;
            case Kind::KeyBack:
                pressBack();
                break;
            case Kind::Background:
                enterBackground();
                break;
            case Kind::Foreground:
                enterForeground();
                break;
            case Kind::Shot: {
                const std::string path = outputPath(c.text);
                if (!writeShot(path)) return fail(c, "cannot write the screenshot " + path, error);
                events_->emit("shot", {{"file", path}});
                break;
            }
            case Kind::Dump: {
                Json scene = dumpScene();
                if (c.text.empty()) {
                    events_->emit("dump", {{"scene", std::move(scene)}});
                    break;
                }
                const std::string path = outputPath(c.text);
                // If the file cannot be opened, the write below leaves the stream failed, so the
                // single check after it covers that case too.
                std::ofstream file(path);
                file << scene.dump(2) << '\n';
                if (!file) return fail(c, "cannot write the dump " + path, error);
                break;
            }
        }
    }
    events_->flush();
    return 0;
}

// --- the whole run ---

int runHeadless(const Options& options) {
    // Returns 2 when the script, the events file or the start point is bad, and 1 when the game
    // cannot start. The script is parsed before the events file is opened, so a script error does
    // not empty an existing one.
    std::string text;
    std::string source;
    if (options.demo || options.scriptFile.empty()) {
        text = demoScript();
        source = "demo";
    } else {
        source = options.scriptFile;
        if (!engine::FileUtils::readFile(options.scriptFile, text)) {
            std::cerr << "tovani: cannot read the script " << options.scriptFile << "\n";
            return 2;
        }
    }
    std::string error;
    const auto script = parseScript(text, error);
    if (!script) {
        std::cerr << "tovani: " << source << ": " << error << "\n";
        return 2;
    }

    std::ofstream eventsFile;
    if (!options.eventsFile.empty() && !openEventsFile(options.eventsFile, eventsFile)) return 2;
    // The file is declared before the driver and so outlives it, which matters because the
    // driver's destructor still emits to and flushes this stream.
    std::ostream& events = options.eventsFile.empty() ? std::cout : eventsFile;

    HeadlessSettings settings;
    settings.width = options.width;
    settings.height = options.height;
    // Without a seed the run uses 1, not a random value, so two plain runs draw the same numbers.
    settings.seed = options.seed.value_or(1);
    settings.assetsDir = assetDirFor(options);
    settings.dataDir = options.dataDir;
    // Demo shots get their own folder; for a script file the setting stays empty and relative
    // names are taken from the current directory.
    settings.shotsDir = !options.shotsDir.empty()                      ? options.shotsDir
                        : (options.demo || options.scriptFile.empty()) ? std::string(kDemoShotsDir)
                                                                       : std::string();
    settings.links = resolveLinks(options.storeUrl, options.privacyUrl, options.moreGamesUrl);
    settings.start = startPointOf(options);
    settings.flushEachLine = !options.eventsFile.empty();
    if (!isStartable(settings.start, error)) {
        std::cerr << "tovani: " << error << "\n";
        return 2;
    }

    HeadlessDriver driver(settings, events);
    game::AppDelegate app;
    if (!driver.launch(app)) {
        std::cerr << "tovani: the game could not start\n";
        return 1;
    }
    const int code = driver.play(*script, error);
    if (code != 0) std::cerr << "tovani: " << source << ": " << error << "\n";
    return code;
}

}  // namespace app
