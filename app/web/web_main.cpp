// The game in a web page: the window front end on a canvas the page sized for it, stepped by the
// browser's frame callback, with its settings kept in the browser's IndexedDB and the saved
// picture handed to the page.
#include <SDL.h>
#include <emscripten.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "app/desktop.h"
#include "app/headless.h"
#include "app/monkey.h"
#include "app/options.h"
#include "app/web/web_host.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/scene.h"

namespace {

// The page mounts IndexedDB here before the game starts (shell.html).
constexpr const char* kDataDir = "/data";
// After a stall (a hidden tab, a slow frame) the game catches up by at most this many steps.
constexpr int kMaxStepsPerFrame = 4;

// Hands each finished line of the event stream to the page (Module.onGameEvent).
class PageLines : public std::streambuf {
  protected:
    int_type overflow(int_type c) override {
        if (c == traits_type::eof()) return traits_type::not_eof(c);
        put(static_cast<char>(c));
        return c;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        for (std::streamsize i = 0; i < n; ++i) put(s[i]);
        return n;
    }

  private:
    void put(char c) {
        if (c != '\n') {
            line_.push_back(c);
            return;
        }
        EM_ASM(
            {
                if (Module.onGameEvent) Module.onGameEvent(UTF8ToString($0));
            },
            line_.c_str());
        line_.clear();
    }
    std::string line_;
};

struct Page {
    app::Options options;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    PageLines lines;
    std::ostream events{&lines};
    std::unique_ptr<app::DesktopGame> game;
    app::WebHost* host = nullptr;  // the game's host, owned by the game
    bool ended = false;
    double last = 0;
    double owed = 0;
    struct timespec settingsStamp {};
};

Page* page = nullptr;
// The page steps the game itself (tovani_advance), as tests do; set before or after the launch.
bool manualSteps = false;

double seconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

// The settings store writes its file when it flushes; the copy in IndexedDB follows it then.
void persistSettingsIfWritten() {
    struct stat st {};
    const std::string file = std::string(kDataDir) + "/settings.txt";
    if (::stat(file.c_str(), &st) != 0) return;
    const struct timespec stamp = st.st_mtim;
    if (stamp.tv_sec == page->settingsStamp.tv_sec && stamp.tv_nsec == page->settingsStamp.tv_nsec)
        return;
    page->settingsStamp = stamp;
    EM_ASM({
        if (Module.persistData) Module.persistData();
    });
}

// The page's visibility is the game's background and foreground; a page that only lost the
// keyboard focus plays on.
void handle(const SDL_Event& e) {
    if (e.type == SDL_WINDOWEVENT) {
        SDL_Event mapped = e;
        switch (e.window.event) {
            case SDL_WINDOWEVENT_FOCUS_LOST:
            case SDL_WINDOWEVENT_FOCUS_GAINED:
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_RESTORED:
                return;
            case SDL_WINDOWEVENT_HIDDEN:
                mapped.window.event = SDL_WINDOWEVENT_MINIMIZED;
                break;
            case SDL_WINDOWEVENT_SHOWN:
                mapped.window.event = SDL_WINDOWEVENT_RESTORED;
                break;
            default:
                break;
        }
        page->game->handle(mapped);
        return;
    }
    page->game->handle(e);
}

void pollEvents() {
    SDL_Event e;
    while (page->game->running() && SDL_PollEvent(&e)) handle(e);
}

// The page hands the picture to the browser (Module.savePicture), which answers through
// tovani_picture_offered; the page records when the notice shows (Module.onPhotoNotice).
std::unique_ptr<app::DesktopHost> makeHost(const app::Links& links, app::Banner& banner,
                                           std::function<double()> clock) {
    auto offer = [](const std::string& path) {
        EM_ASM(
            {
                if (Module.savePicture) {
                    Module.savePicture(UTF8ToString($0));
                } else {
                    Module._tovani_picture_offered(0);
                }
            },
            path.c_str());
    };
    auto noticeShown = [] {
        EM_ASM({
            if (Module.onPhotoNotice) Module.onPhotoNotice();
        });
    };
    auto host = std::make_unique<app::WebHost>(links, banner, std::move(clock), offer, noticeShown);
    page->host = host.get();
    return host;
}

bool launchGame() {
    page->game = std::make_unique<app::DesktopGame>(page->options, page->window, page->renderer,
                                                    &page->events);
    page->game->setHostMaker(makeHost);
    return page->game->launch();
}

// The page starts the game afresh once it is saved (Module.onGameEnd): a page cannot close.
void finish() {
    if (page->ended) return;
    page->ended = true;
    emscripten_cancel_main_loop();
    page->game->finish();
    page->host = nullptr;
    persistSettingsIfWritten();
    EM_ASM({
        if (Module.onGameEnd) Module.onGameEnd();
    });
}

void frame() {
    if (!page->game->running()) return finish();
    pollEvents();
    const double now = seconds();
    const double elapsed = std::min(now - page->last, engine::Director::kMaxFrameDelta);
    page->last = now;
    if (manualSteps) return;
    page->owed += elapsed;
    int steps = 0;
    while (page->game->running() && page->owed >= app::DesktopGame::kStep &&
           steps < kMaxStepsPerFrame) {
        page->game->step();
        page->owed -= app::DesktopGame::kStep;
        ++steps;
    }
    if (steps == kMaxStepsPerFrame) page->owed = std::min(page->owed, app::DesktopGame::kStep);
    if (!page->game->running()) return finish();
    persistSettingsIfWritten();
    page->game->render(now);
}

// A monkey's step as the page's own event: fingers on the canvas, the back key, the page hidden
// and shown. False for a pause.
bool sendMonkeyStep(const app::MonkeyStep& step) {
    using K = app::MonkeyStep::Kind;
    SDL_Event e{};
    switch (step.kind) {
        case K::Down:
        case K::Move:
        case K::Up: {
            const engine::Size frameSize = engine::Director::get().getFrameSize();
            int w = 0, h = 0;
            SDL_GetRendererOutputSize(page->renderer, &w, &h);
            const app::PixelRect box =
                app::letterbox(frameSize, {static_cast<float>(w), static_cast<float>(h)});
            const engine::Vec2 pixel = engine::Director::get().designToScreen(step.point);
            e.type = step.kind == K::Down   ? SDL_FINGERDOWN
                     : step.kind == K::Move ? SDL_FINGERMOTION
                                            : SDL_FINGERUP;
            e.tfinger.fingerId = step.finger;
            e.tfinger.x = (box.x + pixel.x * box.w / frameSize.width) / static_cast<float>(w);
            e.tfinger.y = (box.y + pixel.y * box.h / frameSize.height) / static_cast<float>(h);
            handle(e);
            return true;
        }
        case K::Back:
            for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
                e.type = type;
                e.key.keysym.sym = SDLK_AC_BACK;
                handle(e);
            }
            return true;
        case K::Background:
        case K::Foreground:
            e.type = SDL_WINDOWEVENT;
            e.window.event =
                step.kind == K::Background ? SDL_WINDOWEVENT_HIDDEN : SDL_WINDOWEVENT_SHOWN;
            handle(e);
            return true;
        case K::Idle:
            return false;
    }
    return false;
}

// A world point as a pixel of the canvas.
void toCanvas(engine::Vec2 world, double* out) {
    const engine::Vec2 pixel = engine::Director::get().designToScreen(world);
    out[0] = pixel.x;
    out[1] = pixel.y;
}

}  // namespace

extern "C" {

// Test pages step the game themselves: input that arrived is handed over first, then `frames`
// fixed steps, then one frame drawn, so a run is the same frame by frame as the headless
// driver's.
EMSCRIPTEN_KEEPALIVE void tovani_set_manual(int on) {
    manualSteps = on != 0;
}

EMSCRIPTEN_KEEPALIVE int tovani_advance(int frames) {
    if (!page || !page->game || !page->game->running()) return 0;
    pollEvents();
    for (int i = 0; i < frames && page->game->running(); ++i) page->game->step();
    if (!page->game->running()) {
        finish();
        return 0;
    }
    persistSettingsIfWritten();
    page->game->render(page->game->time());
    return 1;
}

// The page is done with the picture: 0 it went nowhere, 1 downloaded, 2 shared.
EMSCRIPTEN_KEEPALIVE void tovani_picture_offered(int outcome) {
    if (page && page->host) page->host->pictureOffered(static_cast<app::PictureOutcome>(outcome));
}

// The monkey's toddler input, drawn from `seed`, played on the page's game for `seconds` of
// simulated time: its touches, back keys and hidden-page spells reach the game as the page's
// own events do, and every frame is drawn. Returns the input events sent; stops early, with the
// game finished, when the game ends itself.
EMSCRIPTEN_KEEPALIVE int tovani_monkey(unsigned seed, double seconds) {
    if (!page || !page->game || !page->game->running()) return 0;
    const uint64_t frames = static_cast<uint64_t>(std::lround(seconds / app::DesktopGame::kStep));
    uint64_t played = 0;
    int events = 0;
    auto oneFrame = [&] {
        page->game->step();
        persistSettingsIfWritten();
        if (page->game->running()) page->game->render(page->game->time());
        ++played;
    };
    app::MonkeyInput input(seed, engine::Director::get().getWinSize());
    while (played < frames && page->game->running()) {
        for (const app::MonkeyStep& step : input.next()) {
            if (!page->game->running()) break;
            if (sendMonkeyStep(step)) ++events;
            oneFrame();
            for (int i = 0; i < step.idleFrames && played < frames && page->game->running(); ++i)
                oneFrame();
        }
    }
    if (!page->game->running()) finish();
    return events;
}

// The canvas pixel at the centre of the running scene's node `name`; false when there is none.
EMSCRIPTEN_KEEPALIVE int tovani_node_point(const char* name, double* out) {
    engine::Scene* scene = engine::Director::get().getRunningScene();
    engine::Node* node = scene ? scene->findByName(name) : nullptr;
    if (!node) return 0;
    toCanvas(node->getWorldBoundingBox().center(), out);
    return 1;
}

// The canvas pixel of a design point in the layer's space, as driver scripts give them.
EMSCRIPTEN_KEEPALIVE void tovani_layer_point(double x, double y, double* out) {
    toCanvas(app::layerPointToWorld({static_cast<float>(x), static_cast<float>(y)}), out);
}

}  // extern "C"

int main(int argc, char** argv) {
    static Page state;
    page = &state;
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const std::optional<app::Options> options = app::parseOptions(args, error);
    if (!options) {
        engine::log("tovani: %s", error.c_str());
        return 2;
    }
    // The page passes the canvas size it chose (--size), which the game fits itself to.
    page->options = *options;
    if (page->options.dataDir.empty()) page->options.dataDir = kDataDir;
    if (!app::isStartable(app::startPointOf(page->options), error)) {
        engine::log("tovani: %s", error.c_str());
        return 2;
    }

    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        engine::log("tovani: no video: %s", SDL_GetError());
        return 1;
    }
    page->window = SDL_CreateWindow("Tovani Care", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                    page->options.width, page->options.height, SDL_WINDOW_SHOWN);
    if (page->window) {
        page->renderer = SDL_CreateRenderer(page->window, -1, SDL_RENDERER_ACCELERATED);
        if (!page->renderer)
            page->renderer = SDL_CreateRenderer(page->window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!page->renderer) {
        engine::log("tovani: no canvas to draw on: %s", SDL_GetError());
        return 1;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(page->renderer, &info);
    engine::log("tovani: drawing with SDL's %s renderer", info.name ? info.name : "unknown");

    if (!launchGame()) {
        page->game->finish();
        return 1;
    }
    page->last = seconds();
    EM_ASM({
        if (Module.onGameReady) Module.onGameReady();
    });
    emscripten_set_main_loop(frame, 0, 0);
    return 0;
}
