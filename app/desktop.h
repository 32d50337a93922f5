// The desktop front end: the game in an SDL window, with sound, mouse, touch and keys.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/event_stream.h"
#include "app/host_desktop.h"
#include "app/options.h"
#include "app/recorder.h"
#include "engine/audio/sdl/sdl_mixer_audio.h"
#include "engine/event_dispatcher.h"
#include "engine/math.h"
#include "engine/render/sdl/sdl_capture_renderer.h"
#include "engine/render/sdl/sdl_renderer.h"

namespace game {
class AppDelegate;
}

namespace app {

// Whether a display server is named in the environment (DISPLAY or WAYLAND_DISPLAY).
bool hasDisplay();

// Runs the game in a window until it ends or the window is closed; returns the exit code.
// Returns nullopt, having started nothing, when there is no display to open a window on.
std::optional<int> runDesktop(const Options& options);

// Where a frame of `frame` pixels sits, letterboxed and centred, in an output of `output`
// pixels: the largest rectangle of the frame's shape that fits.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};
PixelRect letterbox(engine::Size frame, engine::Size output);

// An output pixel as a pixel of the frame drawn into `box` (for mouse and touch input).
engine::Vec2 outputToFrame(engine::Vec2 outputPixel, const PixelRect& box, engine::Size frame);

// The game in a window, driven by SDL events and fixed 1/60 s steps: what runDesktop's loop
// runs, also driven step by step by tests on SDL's dummy video driver. With --record, the
// inputs reach the game one per step, each written down with the step it came before, so a
// headless replay of the record feeds them before the very same frames.
class DesktopGame {
  public:
    static constexpr double kStep = 1.0 / 60.0;

    // `events`, if given, receives the event stream (scene, audio, store, url, host).
    DesktopGame(const Options& options, SDL_Window* window, SDL_Renderer* renderer,
                std::ostream* events = nullptr);
    ~DesktopGame();
    DesktopGame(const DesktopGame&) = delete;
    DesktopGame& operator=(const DesktopGame&) = delete;

    // Makes the host the game talks to (links, pictures, the photo notice) in place of the
    // window's own, as the web page does; set before launch(). `clock` is the banner's time.
    using HostMaker = std::function<std::unique_ptr<DesktopHost>(const Links& links, Banner& banner,
                                                                 std::function<double()> clock)>;
    void setHostMaker(HostMaker maker) { hostMaker_ = std::move(maker); }

    // The engine set-up, the game's launch and the start point. False if the game cannot start.
    bool launch();
    void handle(const SDL_Event& e);
    // One fixed step of the game.
    void step();
    void render(double now);
    // Lets the game go and writes the record. Returns the exit code.
    int finish();

    bool running() const { return running_; }
    bool inBackground() const { return background_; }
    uint64_t frames() const { return frames_; }
    double time() const { return static_cast<double>(frames_) * kStep; }
    uint32_t seed() const { return seed_; }
    // The frame the game fitted itself to at launch (the output's size then).
    engine::Size frameSize() const { return frame_; }
    const ScriptRecorder* recorder() const { return recorder_.get(); }

  private:
    struct Input {
        enum Kind { Down, Move, Up, Back } kind;
        engine::Vec2 world;
    };

    void goBackground();
    void goForeground();
    void touchBegan(int id, engine::Vec2 world);
    void touchMoved(int id, engine::Vec2 world);
    void touchEnded(int id, engine::Vec2 world);
    void backKey(bool down, engine::KeyCode key);
    void deliver(const Input& input);
    engine::Vec2 windowToDesign(float wx, float wy) const;
    engine::Vec2 outputToDesign(float ox, float oy) const;
    bool isFullscreen() const;
    void toggleFullscreen();
    bool escapeLeavesFullscreen(bool down);
    std::string recordHeader() const;

    const Options& options_;
    SDL_Window* window_;
    SDL_Renderer* sdl_;
    engine::SdlRenderer renderer_;
    SDL_Texture* frameTarget_ = nullptr;
    engine::Size frame_;
    engine::SdlMixerAudio mixer_;
    Banner banner_;
    engine::SdlCaptureRenderer capture_;
    HostMaker hostMaker_;
    std::unique_ptr<DesktopHost> desktopHost_;
    Links links_;
    std::unique_ptr<EventStream> events_;
    std::unique_ptr<EventAudio> eventAudio_;
    std::unique_ptr<EventHost> eventHost_;
    std::unique_ptr<SceneAndStoreEvents> observers_;
    std::unique_ptr<game::AppDelegate> app_;
    std::unique_ptr<ScriptRecorder> recorder_;
    std::deque<Input> pending_;  // recording: the inputs not yet given to the game
    int recordedTouch_ = 0;      // recording: the one touch followed (a script has one finger)
    std::string dataDir_;
    bool ownsDataDir_ = false;
    uint32_t seed_ = 0;
    uint64_t frames_ = 0;
    bool running_ = true;
    bool launched_ = false;
    bool background_ = false;
    bool mouseDown_ = false;
    bool escapeLeftFullscreen_ = false;  // the Escape now held left full screen
    int nextTouchId_ = 1;
    int mouseTouch_ = 0;
    std::map<SDL_FingerID, int> fingers_;
};

}  // namespace app
