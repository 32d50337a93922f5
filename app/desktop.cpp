// The window front end: the fixed-step loop, input, background/foreground, a resizable window
// and full screen, both letterboxed.
#include "app/desktop.h"

#include <SDL.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/headless.h"
#include "app/host_desktop.h"
#include "app/links.h"
#include "app/window_size.h"
#include "engine/audio.h"
#include "engine/audio/sdl/sdl_mixer_audio.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/render/sdl/sdl_capture_renderer.h"
#include "engine/render/sdl/sdl_renderer.h"
#include "engine/render_texture.h"
#include "engine/texture.h"
#include "game/core/app_delegate.h"

#ifdef _WIN32
#include "engine/platform/windows_files.h"
#endif

namespace app {
namespace fs = std::filesystem;
namespace {

// After a stall the game catches up by at most this many steps, then drops the rest of
// the time, so one slow frame does not start a spiral of ever slower ones.
constexpr int kMaxStepsPerFrame = 4;
constexpr Uint32 kBackgroundPollMs = 100;
// The application icon the window carries (the window system scales it for its own uses).
constexpr const char* kWindowIcon = "icons/tovani-care-128.png";
// How long the new window waits for the window manager to frame it or maximise it.
constexpr double kWindowManagerWaitSeconds = 0.3;
constexpr Uint32 kWindowManagerPollMs = 10;

// The counter's zero point is arbitrary, so only differences between two readings mean anything.
double seconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

// The size in pixels, which can differ from the window's own units. If SDL cannot tell, it stays 0
// by 0, and letterbox answers that with an empty box.
engine::Size outputSize(SDL_Renderer* sdl) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdl, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

// A fresh folder for a recorded run's settings, so it starts as its replay does.
std::string freshDataDir() {
    // mkdtemp writes the final name over the six X's in place, so the pattern must be a writable
    // string. An empty result means no folder was made.
    std::string pattern = (fs::temp_directory_path() / "tovani-record-XXXXXX").string();
    return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

}  // namespace

// The window and renderer are borrowed and must outlive the game. The event stream keeps a
// reference to events and calls back into this object for its time stamps; with no events there is
// no stream, and launch installs the plain mixer and host.
DesktopGame::DesktopGame(const Options& options, SDL_Window* window, SDL_Renderer* renderer,
                         std::ostream* events)
    : options_(options), window_(window), sdl_(renderer), renderer_(renderer) {
    links_ = resolveLinks(options_.storeUrl, options_.privacyUrl, options_.moreGamesUrl);
    if (events) {
        events_ = std::make_unique<EventStream>(*events, [this] { return time(); });
    }
}

// Covers a launch that was never finished. The frame texture belongs to the SDL renderer, so this
// must run before that renderer is destroyed.
DesktopGame::~DesktopGame() {
    if (launched_) finish();
    if (frameTarget_) SDL_DestroyTexture(frameTarget_);
}

// Reads seed_ and frame_, so launch has to set both first. With seed 7, a 960 by 640 frame and
// level 3 the flags read "--seed 7 --size 960x640 --level 3".
std::string DesktopGame::recordHeader() const {
    std::string flags = "--seed " + std::to_string(seed_) + " --size " +
                        std::to_string(static_cast<int>(frame_.width)) + "x" +
                        std::to_string(static_cast<int>(frame_.height));
    if (options_.level) flags += " --level " + std::to_string(*options_.level);
    if (!options_.screen.empty()) flags += " --screen " + options_.screen;
    return "Recorded in the Tovani Care window. Replay it with:\n"
           "tovani --headless " +
           flags + " --script THIS-FILE";
}

bool DesktopGame::launch() {
    launched_ = true;
    frame_ = outputSize(sdl_);
    // Without a sound device the mixer stays closed and silent but keeps ids and volumes.
    mixer_.open();
    const double start = seconds();
    auto clock = [start] { return seconds() - start; };
    desktopHost_ = hostMaker_ ? hostMaker_(links_, banner_, clock)
                              : std::make_unique<DesktopHost>(links_, banner_, clock);
    engine::AudioEngine* audio = &mixer_;
    engine::Host* host = desktopHost_.get();
    if (events_) {
        eventAudio_ = std::make_unique<EventAudio>(*events_, mixer_);
        eventHost_ = std::make_unique<EventHost>(*events_, links_, desktopHost_.get());
        observers_ = std::make_unique<SceneAndStoreEvents>(*events_);
        audio = eventAudio_.get();
        host = eventHost_.get();
    }
    engine::setAudioEngine(audio);
    engine::setHost(host);
    engine::setCaptureRenderer(&capture_);

    const bool recording = !options_.recordFile.empty();
    // A record needs its seed written down, so one is drawn here when none was given.
    seed_ = options_.seed ? *options_.seed : std::random_device{}();
    engine::sharedRandom().seed(seed_);
    dataDir_ = options_.dataDir;
    if (recording) {
        dataDir_ = freshDataDir();
        ownsDataDir_ = !dataDir_.empty();
        recorder_ = std::make_unique<ScriptRecorder>(recordHeader());
    }
    prepareEngine(frame_, {assetDirFor(options_), dataDir_});
    engine::Director::get().setEndObserver([this] { running_ = false; });

    app_ = std::make_unique<game::AppDelegate>();
    if (!app_->applicationDidFinishLaunching()) {
        engine::log("tovani: the game could not start");
        running_ = false;
        return false;
    }
    std::string error;
    if (!startAt(startPointOf(options_), error)) {
        engine::log("tovani: %s", error.c_str());
        running_ = false;
        return false;
    }
    return true;
}

// Undoes launch and may be called again: a second call finds launched_ false and returns 0. The
// result is 1 only when a recording could not be written, and the rest of the shutdown runs either
// way.
int DesktopGame::finish() {
    if (!launched_) return 0;
    launched_ = false;
    int code = 0;
    if (recorder_) {
        recorder_->finish(frames_);
        if (recorder_->save(options_.recordFile)) {
            engine::log("tovani: recorded into %s", options_.recordFile.c_str());
        } else {
            engine::log("tovani: cannot write the record %s", options_.recordFile.c_str());
            code = 1;
        }
    }
    // Scenes go while the audio and host they may call on are still installed; the game's
    // application object then shuts the audio down.
    engine::Director::get().reset();
    engine::Director::get().setEndObserver(nullptr);
    banner_.clear();
    app_.reset();
    observers_.reset();
    // The engine holds bare pointers to members of this object, so they are taken back before
    // those members die.
    engine::setCaptureRenderer(nullptr);
    engine::setHost(nullptr);
    engine::setAudioEngine(nullptr);
    if (events_) events_->flush();
    if (ownsDataDir_) {
        std::error_code ec;
        fs::remove_all(dataDir_, ec);
        ownsDataDir_ = false;
    }
    return code;
}

// Takes at most one waiting input per step, so a press, a move and a release that arrived together
// are spread over three steps. Only recording fills pending_; otherwise inputs go straight to the
// director.
void DesktopGame::step() {
    if (!running_) return;
    if (!pending_.empty()) {
        // Delivered before the count goes up, so an input for the very first step is recorded at
        // frame 0.
        deliver(pending_.front());
        pending_.pop_front();
    }
    // Counted first, as the headless driver counts, so both stamp a frame's events alike.
    ++frames_;
    engine::Director::get().mainLoop(kStep);
}

// Gives an input to the game; while recording, writes it down with the step it comes before.
void DesktopGame::deliver(const Input& input) {
    engine::Director& director = engine::Director::get();
    // A record follows a single finger, so each of its touches gets the same id, whatever id the
    // window gave it.
    constexpr int kScriptTouch = 1;
    if (recorder_) {
        // The record holds the layer point as text; the game gets the point read back from
        // that text, so the replay touches exactly where the window did.
        const engine::Vec2 layer = worldPointToLayer(input.world);
        const engine::Vec2 written{std::stof(ScriptRecorder::number(layer.x)),
                                   std::stof(ScriptRecorder::number(layer.y))};
        const engine::Vec2 world = layerPointToWorld(written);
        switch (input.kind) {
            case Input::Down:
                recorder_->touch(ScriptRecorder::Touch::Down, written, frames_);
                director.queueTouchBegan(kScriptTouch, world);
                break;
            case Input::Move:
                recorder_->touch(ScriptRecorder::Touch::Move, written, frames_);
                director.queueTouchMoved(kScriptTouch, world);
                break;
            case Input::Up:
                recorder_->touch(ScriptRecorder::Touch::Up, written, frames_);
                director.queueTouchEnded(kScriptTouch, world);
                break;
            case Input::Back:
                recorder_->keyBack(frames_);
                director.queueKeyPressed(engine::KeyCode::Back);
                director.queueKeyReleased(engine::KeyCode::Back);
                break;
        }
    }
}

void DesktopGame::touchBegan(int id, engine::Vec2 world) {
    if (!recorder_) {
        engine::Director::get().queueTouchBegan(id, world);
        return;
    }
    // While recording, one touch is followed at a time and others are ignored until it ends. 0
    // stands for no touch, so a real id must not be 0.
    if (recordedTouch_ != 0) return;
    recordedTouch_ = id;
    pending_.push_back({Input::Down, world});
}

void DesktopGame::touchMoved(int id, engine::Vec2 world) {
    if (!recorder_) {
        engine::Director::get().queueTouchMoved(id, world);
        return;
    }
    if (id != recordedTouch_) return;
    // Moves that pile up while the game steps are one move to where the finger is now.
    if (!pending_.empty() && pending_.back().kind == Input::Move) {
        // Only the newest entry is merged, so a move never slips past a press or release: moves to
        // x 10, 20 and 30 between two steps leave one move to 30.
        pending_.back().world = world;
    } else {
        pending_.push_back({Input::Move, world});
    }
}

void DesktopGame::touchEnded(int id, engine::Vec2 world) {
    if (!recorder_) {
        engine::Director::get().queueTouchEnded(id, world);
        return;
    }
    if (id != recordedTouch_) return;
    // Freed before the release is delivered; a new press may follow at once, since the queue keeps
    // their order.
    recordedTouch_ = 0;
    pending_.push_back({Input::Up, world});
}

// Without a recorder, press and release are passed on with their own key. While recording, the
// press is ignored and the release queues one Back input, so Escape is recorded, and reaches the
// game, as Back.
void DesktopGame::backKey(bool down, engine::KeyCode key) {
    engine::Director& director = engine::Director::get();
    if (!recorder_) {
        if (down) {
            director.queueKeyPressed(key);
        } else {
            director.queueKeyReleased(key);
        }
        return;
    }
    // The script's back key is a press and a release in one frame.
    if (!down) pending_.push_back({Input::Back, {}});
}

// Minimizing can bring both a minimized and a focus-lost event; the flag lets only the first
// through, so the game and the record see one change. goForeground undoes the two calls in reverse
// order.
void DesktopGame::goBackground() {
    if (background_) return;
    background_ = true;
    if (recorder_) recorder_->background(frames_);
    if (app_) app_->applicationDidEnterBackground();
    engine::Director::get().enterBackground();
}

void DesktopGame::goForeground() {
    if (!background_) return;
    background_ = false;
    if (recorder_) recorder_->foreground(frames_);
    engine::Director::get().enterForeground();
    if (app_) app_->applicationWillEnterForeground();
}

// Goes from output pixels to the launch-time frame by way of the letterbox, then to design units.
// The box is worked out afresh on each call, so resizing or full screen needs no other update.
engine::Vec2 DesktopGame::outputToDesign(float ox, float oy) const {
    const PixelRect box = letterbox(frame_, outputSize(sdl_));
    return engine::Director::get().screenToDesign(outputToFrame({ox, oy}, box, frame_));
}

engine::Vec2 DesktopGame::windowToDesign(float wx, float wy) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    const engine::Size out = outputSize(sdl_);
    // On a high-density display the window's units are not its pixels.
    const float sx = ww > 0 ? out.width / static_cast<float>(ww) : 1.0f;
    // With a window 800 units wide and 1600 pixels of output the scale is 2, so x 100 becomes
    // pixel 200. A window size of 0 falls back to 1 rather than dividing by zero.
    const float sy = wh > 0 ? out.height / static_cast<float>(wh) : 1.0f;
    return outputToDesign(wx * sx, wy * sy);
}

bool DesktopGame::isFullscreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void DesktopGame::toggleFullscreen() {
    const bool full = isFullscreen();
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        engine::log("tovani: cannot switch full screen: %s", SDL_GetError());
    }
}

// Escape in full screen leaves full screen, as players and video players do; its release
// belongs to that press, so the game hears neither.
bool DesktopGame::escapeLeavesFullscreen(bool down) {
    if (down) {
        if (!isFullscreen()) return false;
        toggleFullscreen();
        escapeLeftFullscreen_ = true;
        return true;
    }
    const bool ours = escapeLeftFullscreen_;
    escapeLeftFullscreen_ = false;
    return ours;
}

void DesktopGame::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            running_ = false;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    goBackground();
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    goForeground();
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    running_ = false;
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            if (down && e.key.repeat) break;
            const SDL_Keycode k = e.key.keysym.sym;
            if (k == SDLK_F11) {
                if (down) toggleFullscreen();
                break;
            }
            if (k == SDLK_ESCAPE && escapeLeavesFullscreen(down)) break;
            if (k == SDLK_ESCAPE) {
                backKey(down, engine::KeyCode::Escape);
            } else if (k == SDLK_BACKSPACE || k == SDLK_AC_BACK) {
                backKey(down, engine::KeyCode::Back);
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
                mouseDown_)
                break;
            mouseDown_ = true;
            mouseTouch_ = nextTouchId_++;
            touchBegan(mouseTouch_, windowToDesign(static_cast<float>(e.button.x),
                                                   static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            touchMoved(mouseTouch_, windowToDesign(static_cast<float>(e.motion.x),
                                                   static_cast<float>(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
                !mouseDown_)
                break;
            mouseDown_ = false;
            touchEnded(mouseTouch_, windowToDesign(static_cast<float>(e.button.x),
                                                   static_cast<float>(e.button.y)));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const engine::Size out = outputSize(sdl_);
            const engine::Vec2 p =
                outputToDesign(e.tfinger.x * out.width, e.tfinger.y * out.height);
            if (e.type == SDL_FINGERDOWN) {
                const int id = nextTouchId_++;
                fingers_[e.tfinger.fingerId] = id;
                touchBegan(id, p);
                break;
            }
            const auto it = fingers_.find(e.tfinger.fingerId);
            if (it == fingers_.end()) break;
            if (e.type == SDL_FINGERMOTION) {
                touchMoved(it->second, p);
            } else {
                touchEnded(it->second, p);
                fingers_.erase(it);
            }
            break;
        }
        default:
            break;
    }
}

void DesktopGame::render(double now) {
    const engine::Size out = outputSize(sdl_);
    const int fw = static_cast<int>(frame_.width), fh = static_cast<int>(frame_.height);
    // The game keeps the fit it computed at launch, so a larger output shows the same frame
    // scaled up with bars rather than a different layout.
    const bool direct = out == frame_;
    // Made on first need and kept for later frames. If it cannot be made, viaTarget stays false
    // and the frame is drawn straight to the window without scaling.
    if (!direct && !frameTarget_) {
        frameTarget_ =
            SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, fw, fh);
        if (frameTarget_) SDL_SetTextureScaleMode(frameTarget_, SDL_ScaleModeLinear);
    }
    const bool viaTarget = !direct && frameTarget_;
    if (viaTarget) SDL_SetRenderTarget(sdl_, frameTarget_);
    renderer_.beginFrame(fw, fh);
    engine::Director::get().drawScene(renderer_);
    banner_.draw(renderer_, now);
    renderer_.endFrame();
    if (viaTarget) {
        // Back to the window with clipping off, so that the whole picture is copied; the black
        // clear gives the bars their colour.
        SDL_SetRenderTarget(sdl_, nullptr);
        SDL_RenderSetClipRect(sdl_, nullptr);
        SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
        SDL_RenderClear(sdl_);
        const PixelRect box = letterbox(frame_, out);
        const SDL_Rect dst{box.x, box.y, box.w, box.h};
        SDL_RenderCopy(sdl_, frameTarget_, nullptr, &dst);
    }
    SDL_RenderPresent(sdl_);
}

namespace {

// The real-time loop: as many fixed steps as the clock has owed, then a frame drawn. Every
// window event also tells `memory` how the window is now.
int runLoop(DesktopGame& game, SDL_Window* window, WindowMemory& memory) {
    const double start = seconds();
    double last = start;
    double owed = 0;
    auto take = [&](const SDL_Event& e) {
        game.handle(e);
        if (e.type != SDL_WINDOWEVENT) return;
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        const Uint32 flags = SDL_GetWindowFlags(window);
        memory.observe(w, h, (flags & SDL_WINDOW_FULLSCREEN) != 0,
                       (flags & SDL_WINDOW_MAXIMIZED) != 0);
    };
    while (game.running()) {
        SDL_Event e;
        if (game.inBackground()) {
            if (SDL_WaitEventTimeout(&e, kBackgroundPollMs)) take(e);
        }
        while (game.running() && SDL_PollEvent(&e)) take(e);
        const double now = seconds();
        owed += std::min(now - last, engine::Director::kMaxFrameDelta);
        last = now;
        int steps = 0;
        while (game.running() && owed >= DesktopGame::kStep && steps < kMaxStepsPerFrame) {
            game.step();
            owed -= DesktopGame::kStep;
            ++steps;
        }
        if (steps == kMaxStepsPerFrame) owed = std::min(owed, DesktopGame::kStep);
        if (!game.running()) break;
        game.render(now - start);
        const double untilNext = DesktopGame::kStep - owed - (seconds() - now);
        if (untilNext > 0.002) SDL_Delay(static_cast<Uint32>(untilNext * 1000));
    }
    return game.finish();
}

// The folder the window's size is kept in: the settings' folder.
std::string windowSizeFolder(const Options& options) {
    if (!options.dataDir.empty()) return options.dataDir;
    return engine::FileUtils{}.writablePath();
}

// The size asked for (--size), else the one kept from the last run, else the default.
WindowSize wantedSize(const Options& options, const std::string& folder) {
    if (!options.sizeGiven) {
        if (const std::optional<WindowSize> kept = loadWindowSize(folder)) return *kept;
    }
    return {options.width, options.height, false};
}

// A size not asked for by --size is made smaller, at its ratio, to fit the display's usable area.
WindowSize launchSize(const Options& options, const WindowSize& wanted) {
    SDL_Rect usable{};
    if (options.sizeGiven || SDL_GetDisplayUsableBounds(0, &usable) != 0) return wanted;
    return fitInto(wanted, usable.w, usable.h);
}

// The window manager's frame is known a moment after the window is up (and never without a
// window manager): the window shrinks again, if it must, so that frame and all fit the usable
// area before the game fits itself to the window.
void fitFrameIntoDisplay(SDL_Window* window, WindowSize wanted) {
    int top = 0, left = 0, bottom = 0, right = 0;
    const double until = seconds() + kWindowManagerWaitSeconds;
    while (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0 &&
           top + left + bottom + right == 0 && seconds() < until) {
        SDL_PumpEvents();
        SDL_Delay(kWindowManagerPollMs);
    }
    if (top + left + bottom + right == 0) return;
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    const WindowSize fitted = fitInto(wanted, usable.w - left - right, usable.h - top - bottom);
    if (fitted.width == w && fitted.height == h) return;
    SDL_SetWindowSize(window, fitted.width, fitted.height);
    SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                          SDL_WINDOWPOS_CENTERED_DISPLAY(display));
}

// A window opened maximised gets its size from the window manager a moment later: the game
// fits itself to that size, not to the plain one the window was made at.
void awaitMaximised(SDL_Window* window, const WindowSize& made) {
    const double until = seconds() + kWindowManagerWaitSeconds;
    while (seconds() < until) {
        SDL_PumpEvents();
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        const bool maximised = (SDL_GetWindowFlags(window) & SDL_WINDOW_MAXIMIZED) != 0;
        if (maximised && (w != made.width || h != made.height)) return;
        SDL_Delay(kWindowManagerPollMs);
    }
}

void setWindowIcon(SDL_Window* window, const std::string& assets) {
    const std::string file = assets + "/" + kWindowIcon;
    std::string bytes, why;
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    if (!engine::FileUtils::readFile(file, bytes)) {
        engine::log("tovani: no window icon at %s", file.c_str());
        return;
    }
    if (!engine::decodeImage(bytes, w, h, rgba, why)) {
        engine::log("tovani: the window icon %s cannot be read: %s", file.c_str(), why.c_str());
        return;
    }
    SDL_Surface* icon =
        SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon) {
        engine::log("tovani: the window icon cannot be made: %s", SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

// Tries three renderers in turn: an accelerated one synchronized with the display, one that can
// draw into textures, as the scaled path in render needs, and last the software one. Null means
// all three failed.
SDL_Renderer* makeRenderer(SDL_Window* window) {
    if (SDL_Renderer* r =
            SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC))
        return r;
    if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_TARGETTEXTURE)) return r;
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

}  // namespace

bool hasDisplay() {
#ifdef _WIN32
    // Windows always has its desktop.
    return true;
#else
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
#endif
}

PixelRect letterbox(engine::Size frame, engine::Size output) {
    if (frame.width <= 0 || frame.height <= 0 || output.width <= 0 || output.height <= 0) return {};
    // The smaller ratio makes the whole frame fit: 960 by 640 in 1920 by 1080 gives min(2,
    // 1.6875), so the box is 1620 by 1080 with 150 pixels of bar on the left and right.
    const float scale = std::min(output.width / frame.width, output.height / frame.height);
    const int w = static_cast<int>(std::lround(frame.width * scale));
    const int h = static_cast<int>(std::lround(frame.height * scale));
    return {(static_cast<int>(output.width) - w) / 2, (static_cast<int>(output.height) - h) / 2, w,
            h};
}

// The inverse of the letterbox: with a 960 by 640 frame in a 1620 by 1080 box at x 150, output
// point (960, 540) gives (480, 320). Points on the bars are not clamped and fall outside the
// frame. An empty box returns the point as it came.
engine::Vec2 outputToFrame(engine::Vec2 p, const PixelRect& box, engine::Size frame) {
    if (box.w <= 0 || box.h <= 0) return p;
    return {(p.x - static_cast<float>(box.x)) * frame.width / static_cast<float>(box.w),
            (p.y - static_cast<float>(box.y)) * frame.height / static_cast<float>(box.h)};
}

std::optional<int> runDesktop(const Options& options) {
    if (!hasDisplay()) return std::nullopt;
    // Fingers are handled as fingers and the mouse as the mouse, never one posing as the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        engine::log("tovani: no video: %s", SDL_GetError());
        return std::nullopt;
    }
    // SDL falls back to drivers that show nothing when no display server answers.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (driver == "offscreen" || driver == "dummy" || driver == "evdev") {
        engine::log("tovani: no display server answers (SDL video driver \"%s\")", driver.c_str());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return std::nullopt;
    }
    const std::string sizeFolder = windowSizeFolder(options);
    const WindowSize wanted = wantedSize(options, sizeFolder);
    const WindowSize size = launchSize(options, wanted);
    Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (size.maximised) flags |= SDL_WINDOW_MAXIMIZED;
    SDL_Window* window = SDL_CreateWindow("Tovani Care", SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, size.width, size.height, flags);
    if (!window) {
        engine::log("tovani: cannot open a window: %s", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return std::nullopt;
    }
    SDL_SetWindowMinimumSize(window, kMinWindowWidth, kMinWindowHeight);
    setWindowIcon(window, assetDirFor(options));
    // The renderer may make the window again (for OpenGL): the window manager is waited for on
    // the window that stays.
    SDL_Renderer* sdl = makeRenderer(window);
    if (!sdl) {
        engine::log("tovani: no renderer for the window: %s", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return std::nullopt;
    }
    if (size.maximised && !options.fullscreen) {
        awaitMaximised(window, size);
    } else if (!options.sizeGiven && !options.fullscreen) {
        fitFrameIntoDisplay(window, wanted);
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(sdl, &info);
    engine::log("tovani: a window on SDL's %s video driver, drawn by its %s renderer",
                driver.c_str(), info.name ? info.name : "unknown");
    if (options.hideCursor) SDL_ShowCursor(SDL_DISABLE);
    int code = 0;
    WindowMemory memory({size.width, size.height, size.maximised});
    {
        DesktopGame game(options, window, sdl);
        if (game.launch()) {
            engine::log("tovani: the game fits itself to %dx%d pixels",
                        static_cast<int>(game.frameSize().width),
                        static_cast<int>(game.frameSize().height));
            code = runLoop(game, window, memory);
        } else {
            code = std::max(game.finish(), 1);
        }
    }
    saveWindowSize(sizeFolder, memory.size());
    SDL_DestroyRenderer(sdl);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return code;
}

}  // namespace app
