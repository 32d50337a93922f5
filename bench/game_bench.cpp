// What a player's device pays for each screen: one frame (update and drawing in the software
// renderer) of every screen in the game, and the time to switch to each of them.
//
// The cases are made from the screen table when the program starts, so every screen the game
// has is measured, with nothing to add here when one joins it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "app/headless.h"
#include "app/memory_setup.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/particle_system.h"
#include "engine/render/sdl/software_frame.h"
#include "engine/scene.h"
#include "engine/texture.h"
#include "game/core/app_delegate.h"
#include "game/core/globals.h"
#include "game/core/level_registry.h"
#include "game/core/shared.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kStep = 1.0 / 60.0;

struct FrameSize {
    int width, height;
};
// A small phone in landscape and a large modern one.
constexpr FrameSize kFrameSizes[] = {{1136, 640}, {2340, 1080}};

// A settled screen has finished its entrance; an activity has been played for a while first.
constexpr double kSettleSeconds = 2.5;
constexpr double kStoryWaitSeconds = 3.0;     // the longest an activity takes to show its card
constexpr double kStoryInPlaceSeconds = 1.5;  // the card slides in for 1.2 s
constexpr double kPlaySeconds = 3.0;
constexpr double kCelebrationFillSeconds = 1.0;
// Frames measured per case: about three seconds of play, long enough for every looping
// animation of a screen to come round.
constexpr int kMeasuredFrames = 180;
// The frames a screen pays for its start with: its pictures uploaded, then kept stretched.
constexpr size_t kStartFrames = 2;
constexpr int kSwitchesMeasured = 10;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Swallows the event stream: its lines are the driver's business, not the frame's.
class NullBuffer : public std::streambuf {
  protected:
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

struct QuietEvents {
    NullBuffer buffer;
    std::ostream stream{&buffer};
};

bool screenIsRunning(const char* className) {
    engine::Scene* s = engine::Director::get().getRunningScene();
    return s && s->findByName(className) != nullptr;
}

engine::Node* findInScene(const char* name) {
    engine::Scene* s = engine::Director::get().getRunningScene();
    return s ? s->findByName(name) : nullptr;
}

// Plays an activity the way a child starts one: waits for its story card, skips it, plays a
// while, then lets the celebration burst go on without end so particles run in every frame.
void playActivity(app::HeadlessDriver& driver) {
    for (double t = 0; t < kStoryWaitSeconds && !findInScene("skipButton"); t += kStep) {
        driver.frame();
    }
    if (findInScene("skipButton")) {
        driver.advance(kStoryInPlaceSeconds);
        std::string error;
        if (const auto skip = app::parseScript("tapnode skipButton\n", error)) {
            driver.play(*skip, error);
        }
    }
    driver.advance(kPlaySeconds);
    engine::Scene* scene = engine::Director::get().getRunningScene();
    if (!scene) return;
    auto* burst = engine::ParticleSystem::create(game::kCelebrationParticle);
    if (!burst) return;
    const engine::Size win = engine::Director::get().getWinSize();
    burst->setPosition(win.width / 2, win.height / 2);
    burst->setDuration(-1);
    scene->addChild(burst, 1000);
    driver.advance(kCelebrationFillSeconds);
}

app::HeadlessSettings settingsFor(const game::ScreenEntry& entry, FrameSize size) {
    app::HeadlessSettings settings;
    settings.width = size.width;
    settings.height = size.height;
    if (entry.level != 0) {
        settings.start.level = entry.level;
    } else {
        settings.start.screen = entry.className;
    }
    return settings;
}

// One iteration is one frame: the director's update, then the drawing. The median and the
// worst frame (and the worst after the screen's first frames) are reported as counters, with
// the update's and the drawing's shares.
void screenFrame(benchmark::State& state, const game::ScreenEntry& entry, FrameSize size) {
    QuietEvents events;
    app::HeadlessDriver driver(settingsFor(entry, size), events.stream);
    game::AppDelegate game;
    if (!driver.launch(game)) {
        state.SkipWithError("the game could not start");
        return;
    }
    driver.advance(kSettleSeconds);
    if (entry.level != 0) playActivity(driver);
    if (!screenIsRunning(entry.className)) {
        state.SkipWithError("the screen was left before it could be measured");
        return;
    }
    engine::SoftwareFrame frame(size.width, size.height);
    engine::Director& director = engine::Director::get();
    std::vector<double> frames, updates, draws;
    frames.reserve(kMeasuredFrames);
    for (auto _ : state) {
        const auto a = Clock::now();
        director.mainLoop(kStep);
        const double update = msSince(a);
        const auto b = Clock::now();
        frame.drawScene();
        const double draw = msSince(b);
        updates.push_back(update);
        draws.push_back(draw);
        frames.push_back(update + draw);
    }
    auto median = [](std::vector<double> v) {
        if (v.empty()) return 0.0;
        std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    state.counters["median_ms"] = median(frames);
    state.counters["worst_ms"] =
        frames.empty() ? 0.0 : *std::max_element(frames.begin(), frames.end());
    // The first frame uploads the screen's pictures to the renderer and the second keeps the
    // stretched ones stretched (both once a screen); the rest is play.
    state.counters["worst_play_ms"] =
        frames.size() <= kStartFrames
            ? 0.0
            : *std::max_element(frames.begin() + kStartFrames, frames.end());
    state.counters["update_ms"] = median(updates);
    state.counters["draw_ms"] = median(draws);
    state.counters["still_there"] = screenIsRunning(entry.className) ? 1 : 0;
}

// Switching to a screen: its build (sprites, labels, their textures found and sized), the
// first frame that enters it, and the first drawing, which decodes and uploads its images.
// Cold starts from an empty texture cache, warm from the cache the previous build left.
void sceneSwitch(benchmark::State& state, const game::ScreenEntry& entry, bool cold) {
    QuietEvents events;
    app::HeadlessDriver driver(settingsFor(entry, kFrameSizes[0]), events.stream);
    game::AppDelegate game;
    if (!driver.launch(game)) {
        state.SkipWithError("the game could not start");
        return;
    }
    driver.advance(kSettleSeconds);
    engine::SoftwareFrame frame(kFrameSizes[0].width, kFrameSizes[0].height);
    engine::Director& director = engine::Director::get();
    auto switchOnce = [&] {
        if (cold) engine::textureCache().removeUnusedTextures();
        const auto start = Clock::now();
        if (entry.level != 0) CurrentNumber = entry.level;
        director.replaceScene(entry.create());
        director.mainLoop(kStep);
        frame.drawScene();
        return msSince(start);
    };
    switchOnce();  // the screen's first build pays for its fonts and particle files too
    double worst = 0;
    for (auto _ : state) {
        // The running copy of the screen holds its textures; a cold build must not find them.
        if (cold) {
            director.replaceScene(engine::Node::create<engine::Scene>());
            director.mainLoop(kStep);
        }
        const double ms = switchOnce();
        worst = std::max(worst, ms);
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["worst_ms"] = worst;
}

void registerCases() {
    for (const game::ScreenEntry& entry : game::screenTable()) {
        for (const FrameSize size : kFrameSizes) {
            const std::string name = std::string("ScreenFrame/") + entry.className + "/" +
                                     std::to_string(size.width) + "x" + std::to_string(size.height);
            benchmark::RegisterBenchmark(
                name.c_str(), [&entry, size](benchmark::State& s) { screenFrame(s, entry, size); })
                ->Iterations(kMeasuredFrames)
                ->Unit(benchmark::kMillisecond);
        }
    }
    for (const game::ScreenEntry& entry : game::screenTable()) {
        for (const bool cold : {true, false}) {
            const std::string name =
                std::string("SceneSwitch/") + entry.className + (cold ? "/cold" : "/warm");
            benchmark::RegisterBenchmark(
                name.c_str(), [&entry, cold](benchmark::State& s) { sceneSwitch(s, entry, cold); })
                ->Iterations(kSwitchesMeasured)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    // The game's own allocator setting, made first as tovani's main makes it: without it the C
    // library moves its thresholds as large pictures come and go, and a screen's frames depend
    // on the screens measured before it.
    app::keepLargeBlocksInHeap();
    registerCases();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
