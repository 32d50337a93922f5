// The window front end: the fixed-step loop, input, background/foreground and letterboxed full
// screen.
#include "app/desktop.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>

#include "app/headless.h"
#include "app/host_desktop.h"
#include "app/links.h"
#include "engine/audio.h"
#include "engine/audio/sdl/sdl_mixer_audio.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/render/sdl/sdl_capture_renderer.h"
#include "engine/render/sdl/sdl_renderer.h"
#include "engine/render_texture.h"
#include "game/core/app_delegate.h"

namespace app {
namespace {

constexpr double kStep = 1.0 / 60.0;
// After a stall the game catches up by at most this many steps, then drops the rest of
// the time, so one slow frame does not start a spiral of ever slower ones.
constexpr int kMaxStepsPerFrame = 4;
constexpr Uint32 kBackgroundPollMs = 100;

double seconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

class Window {
  public:
    Window(const Options& options, SDL_Window* window, SDL_Renderer* sdl)
        : options_(options), window_(window), sdl_(sdl), renderer_(sdl) {}
    ~Window() {
        if (frameTarget_) SDL_DestroyTexture(frameTarget_);
    }

    int run();

  private:
    void handle(const SDL_Event& e);
    void goBackground();
    void goForeground();
    void render(double now);
    engine::Vec2 windowToDesign(float wx, float wy) const;
    engine::Vec2 outputToDesign(float ox, float oy) const;
    void toggleFullscreen();

    const Options& options_;
    SDL_Window* window_;
    SDL_Renderer* sdl_;
    engine::SdlRenderer renderer_;
    SDL_Texture* frameTarget_ = nullptr;
    engine::Size frame_;
    engine::SdlMixerAudio audio_;
    Banner banner_;
    engine::SdlCaptureRenderer capture_;
    game::AppDelegate* app_ = nullptr;
    bool running_ = true;
    bool background_ = false;
    bool mouseDown_ = false;
    int nextTouchId_ = 1;
    int mouseTouch_ = 0;
    std::map<SDL_FingerID, int> fingers_;
};

engine::Size outputSize(SDL_Renderer* sdl) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdl, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

int Window::run() {
    frame_ = outputSize(sdl_);
    // Without a sound device the mixer stays closed and silent but keeps ids and volumes.
    audio_.open();
    engine::setAudioEngine(&audio_);
    const Links links = resolveLinks(options_.storeUrl, options_.privacyUrl, options_.moreGamesUrl);
    const double start = seconds();
    DesktopHost host(links, banner_, [start] { return seconds() - start; });
    engine::setHost(&host);
    engine::setCaptureRenderer(&capture_);
    if (options_.seed) {
        engine::sharedRandom().seed(*options_.seed);
    } else {
        engine::sharedRandom().seedUnpredictably();
    }
    prepareEngine(frame_, {assetDirFor(options_), options_.dataDir});
    engine::Director::get().setEndObserver([this] { running_ = false; });

    int code = 0;
    {
        game::AppDelegate app;
        app_ = &app;
        if (!app.applicationDidFinishLaunching()) {
            engine::log("tovani: the game could not start");
            code = 1;
            running_ = false;
        }
        double last = seconds();
        double owed = 0;
        while (running_) {
            SDL_Event e;
            if (background_) {
                if (SDL_WaitEventTimeout(&e, kBackgroundPollMs)) handle(e);
            }
            while (running_ && SDL_PollEvent(&e)) handle(e);
            const double now = seconds();
            owed += std::min(now - last, engine::Director::kMaxFrameDelta);
            last = now;
            int steps = 0;
            while (running_ && owed >= kStep && steps < kMaxStepsPerFrame) {
                engine::Director::get().mainLoop(kStep);
                owed -= kStep;
                ++steps;
            }
            if (steps == kMaxStepsPerFrame) owed = std::min(owed, kStep);
            if (!running_) break;
            render(now - start);
            const double untilNext = kStep - owed - (seconds() - now);
            if (untilNext > 0.002) SDL_Delay(static_cast<Uint32>(untilNext * 1000));
        }
        // Scenes go while the audio and host they may call on are still installed; the game's
        // application object then shuts the audio down.
        engine::Director::get().reset();
        banner_.clear();
        app_ = nullptr;
    }
    engine::setCaptureRenderer(nullptr);
    engine::setHost(nullptr);
    engine::setAudioEngine(nullptr);
    return code;
}

void Window::goBackground() {
    if (background_) return;
    background_ = true;
    if (app_) app_->applicationDidEnterBackground();
    engine::Director::get().enterBackground();
}

void Window::goForeground() {
    if (!background_) return;
    background_ = false;
    engine::Director::get().enterForeground();
    if (app_) app_->applicationWillEnterForeground();
}

engine::Vec2 Window::outputToDesign(float ox, float oy) const {
    const PixelRect box = letterbox(frame_, outputSize(sdl_));
    return engine::Director::get().screenToDesign(outputToFrame({ox, oy}, box, frame_));
}

engine::Vec2 Window::windowToDesign(float wx, float wy) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    const engine::Size out = outputSize(sdl_);
    // On a high-density display the window's units are not its pixels.
    const float sx = ww > 0 ? out.width / static_cast<float>(ww) : 1.0f;
    const float sy = wh > 0 ? out.height / static_cast<float>(wh) : 1.0f;
    return outputToDesign(wx * sx, wy * sy);
}

void Window::toggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        engine::log("tovani: cannot switch full screen: %s", SDL_GetError());
    }
}

void Window::handle(const SDL_Event& e) {
    engine::Director& director = engine::Director::get();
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
            engine::KeyCode key = engine::KeyCode::Other;
            if (k == SDLK_ESCAPE) {
                key = engine::KeyCode::Escape;
            } else if (k == SDLK_BACKSPACE || k == SDLK_AC_BACK) {
                key = engine::KeyCode::Back;
            } else {
                break;
            }
            if (down) {
                director.queueKeyPressed(key);
            } else {
                director.queueKeyReleased(key);
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
                mouseDown_)
                break;
            mouseDown_ = true;
            mouseTouch_ = nextTouchId_++;
            director.queueTouchBegan(mouseTouch_, windowToDesign(static_cast<float>(e.button.x),
                                                                 static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            director.queueTouchMoved(mouseTouch_, windowToDesign(static_cast<float>(e.motion.x),
                                                                 static_cast<float>(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
                !mouseDown_)
                break;
            mouseDown_ = false;
            director.queueTouchEnded(mouseTouch_, windowToDesign(static_cast<float>(e.button.x),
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
                director.queueTouchBegan(id, p);
                break;
            }
            const auto it = fingers_.find(e.tfinger.fingerId);
            if (it == fingers_.end()) break;
            if (e.type == SDL_FINGERMOTION) {
                director.queueTouchMoved(it->second, p);
            } else {
                director.queueTouchEnded(it->second, p);
                fingers_.erase(it);
            }
            break;
        }
        default:
            break;
    }
}

void Window::render(double now) {
    const engine::Size out = outputSize(sdl_);
    const int fw = static_cast<int>(frame_.width), fh = static_cast<int>(frame_.height);
    // The game keeps the fit it computed at launch, so a larger output shows the same frame
    // scaled up with bars rather than a different layout.
    const bool direct = out == frame_;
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

SDL_Renderer* makeRenderer(SDL_Window* window) {
    if (SDL_Renderer* r =
            SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC))
        return r;
    if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_TARGETTEXTURE)) return r;
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

}  // namespace

bool hasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

PixelRect letterbox(engine::Size frame, engine::Size output) {
    if (frame.width <= 0 || frame.height <= 0 || output.width <= 0 || output.height <= 0) return {};
    const float scale = std::min(output.width / frame.width, output.height / frame.height);
    const int w = static_cast<int>(std::lround(frame.width * scale));
    const int h = static_cast<int>(std::lround(frame.height * scale));
    return {(static_cast<int>(output.width) - w) / 2, (static_cast<int>(output.height) - h) / 2, w,
            h};
}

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
    SDL_Window* window =
        SDL_CreateWindow("Tovani Care", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         options.width, options.height, SDL_WINDOW_SHOWN);
    if (!window) {
        engine::log("tovani: cannot open a window: %s", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return std::nullopt;
    }
    SDL_Renderer* sdl = makeRenderer(window);
    if (!sdl) {
        engine::log("tovani: no renderer for the window: %s", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return std::nullopt;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(sdl, &info);
    engine::log("tovani: a window on SDL's %s video driver, drawn by its %s renderer",
                driver.c_str(), info.name ? info.name : "unknown");
    int code = 0;
    {
        Window w(options, window, sdl);
        code = w.run();
    }
    SDL_DestroyRenderer(sdl);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return code;
}

}  // namespace app
