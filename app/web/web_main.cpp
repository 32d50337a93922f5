// The game in a web page: the window front end on a canvas, stepped by the browser's frame
// callback, with its settings kept in the browser's IndexedDB.
#include <SDL.h>
#include <emscripten.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "app/desktop.h"
#include "app/headless.h"
#include "app/options.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/scene.h"

namespace {

// The page mounts IndexedDB here before the game starts (shell.html).
constexpr const char* kDataDir = "/data";
constexpr int kCanvasWidth = 1136;
constexpr int kCanvasHeight = 640;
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

void finish() {
    emscripten_cancel_main_loop();
    page->game->finish();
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
    if (!page->game->running()) return 0;
    persistSettingsIfWritten();
    page->game->render(page->game->time());
    return 1;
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
    page->options = *options;
    page->options.width = kCanvasWidth;
    page->options.height = kCanvasHeight;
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
                                    kCanvasWidth, kCanvasHeight, SDL_WINDOW_SHOWN);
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

    page->game = std::make_unique<app::DesktopGame>(page->options, page->window, page->renderer,
                                                    &page->events);
    if (!page->game->launch()) {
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
