// Frame cost on SDL's software renderer: a heavy synthetic screen, the rippling backdrop and the
// game's own screens.
#include <benchmark/benchmark.h>

#include <chrono>
#include <sstream>
#include <string>

#include "app/headless.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/grid_node.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/particle_system.h"
#include "engine/render/sdl/software_frame.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "game/core/app_delegate.h"
#include "game/screens/underwater_scene.h"

namespace {

// Measures what a frame costs on the software renderer: a screen is put into the global director,
// run for some simulated seconds, then updated and drawn once per iteration with the two halves
// timed apart. Two screens are built by hand from bundled assets; the other two are the real game,
// brought there by a short script. Simulated time moves on by 1/60 s per iteration however long
// the frame took, so animations keep playing while they are measured.
constexpr double kStep = 1.0 / 60.0;
constexpr const char* kSprites[] = {
    "Fish1.png",         "Fish2.png",          "Fish3.png",           "Fish4.png",
    "MainScrenPlay.png", "MainScreenMore.png", "Setting_MusicOn.png", "Setting_SoundON.png",
    "Btn_Rate.png",      "Privacy_BTN.png"};

// Keeps the engine's log quiet for the length of a benchmark.
struct QuietLog {
    // Setting a sink hands back the one it replaces. The destructor puts that one back, so it
    // returns on whatever path the benchmark leaves.
    QuietLog() : previous(engine::setLogSink([](std::string_view) {})) {}
    ~QuietLog() { engine::setLogSink(previous); }
    engine::LogSink previous;
};

// Must run before a screen is built, since the builders load pictures, fonts and particles by bare
// file name through these search paths. The design size stays 1136x640 whatever the frame size, so
// the positions in the builders serve both measured sizes.
void useBundledAssets(engine::Size frame) {
    engine::Director& d = engine::Director::get();
    d.reset();
    d.setFrameSize(frame);
    d.setDesignResolutionSize({1136, 640});
    engine::fileUtils().setAssetRoot(TOVANI_ASSET_DIR);
    engine::fileUtils().setSearchPaths({"images", "fonts", "sounds", "particles", "skeletons", ""});
}

// The backdrop twice (once still, once through the rippling grid), 30 sprites turning and
// fading, the rising bubbles and a few lines of outlined text.
void buildSyntheticScreen() {
    auto* scene = engine::Node::create<engine::Scene>();
    scene->setName("Synthetic");
    game::addWavingBackdrop(scene, "MainScreenBG.png");
    for (int i = 0; i < 30; ++i) {
        // Ten names for thirty sprites: the index wraps, so a picture appears three times, once in
        // each row of the same column.
        auto* s = engine::Sprite::create(kSprites[i % std::size(kSprites)]);
        // Columns run from x = 60 to 1050 and rows are at y = 120, 290 and 460, all within the
        // 1136x640 design area.
        s->setPosition(60.0f + static_cast<float>(i % 10) * 110.0f,
                       120.0f + static_cast<float>(i / 10) * 170.0f);
        s->setScale(0.6f);
        // One round lasts 2 s, and the tilt and the fade take turns. No sprite comes to rest, so
        // the measured frames keep having changed angles or opacities to deal with.
        s->runAction(engine::repeatForever(
            engine::seq(engine::rotateTo(0.5, 10), engine::fadeTo(0.5, 128),
                        engine::rotateTo(0.5, -10), engine::fadeTo(0.5, 255))));
        scene->addChild(s);
    }
    auto* bubbles = engine::ParticleSystem::create("babool_Back.plist");
    bubbles->setPosition(568, 0);
    scene->addChild(bubbles);
    for (int i = 0; i < 4; ++i) {
        auto* label = engine::Label::createWithTTF("Tovani Care line " + std::to_string(i),
                                                   "ARLRDBD.TTF", 32);
        label->enableOutline({0, 0, 80, 255}, 2);
        label->setPosition(568, 560.0f - 40.0f * static_cast<float>(i));
        scene->addChild(label);
    }
    engine::Director::get().runWithScene(scene);
    // Let the bubbles fill the screen before measuring.
    for (int i = 0; i < 300; ++i) engine::Director::get().mainLoop(kStep);
}

// The rippling backdrop alone: its still copy under it and the waving one over it.
void buildWaveScreen() {
    auto* scene = engine::Node::create<engine::Scene>();
    scene->setName("Waves");
    game::addWavingBackdrop(scene, "MainScreenBG.png");
    engine::Director::get().runWithScene(scene);
    // One simulated second passes before measuring, so the timed frames start with the ripple
    // under way.
    for (int i = 0; i < 60; ++i) engine::Director::get().mainLoop(kStep);
}

// One iteration is one frame: the director's update, then the drawing. Both are also
// reported apart, as milliseconds per frame.
void measure(benchmark::State& state, engine::SoftwareFrame& frame) {
    using Clock = std::chrono::steady_clock;
    // Totals over all iterations; kAvgIterations divides them by the iteration count when
    // reporting.
    double update = 0, draw = 0;
    for (auto _ : state) {
        const auto a = Clock::now();
        engine::Director::get().mainLoop(kStep);
        const auto b = Clock::now();
        // Drawing follows the update in the same iteration, so it shows the state just computed.
        // The middle clock reading closes the update and opens the drawing, leaving no gap between
        // the two figures.
        frame.drawScene();
        const auto c = Clock::now();
        update += std::chrono::duration<double, std::milli>(b - a).count();
        draw += std::chrono::duration<double, std::milli>(c - b).count();
    }
    state.counters["update_ms"] = benchmark::Counter(update, benchmark::Counter::kAvgIterations);
    state.counters["draw_ms"] = benchmark::Counter(draw, benchmark::Counter::kAvgIterations);
    state.SetLabel(std::to_string(frame.width()) + "x" + std::to_string(frame.height()));
}

void BM_SyntheticScreen(benchmark::State& state) {
    QuietLog quiet;
    const engine::Size size{static_cast<float>(state.range(0)), static_cast<float>(state.range(1))};
    useBundledAssets(size);
    buildSyntheticScreen();
    engine::SoftwareFrame frame(static_cast<int>(size.width), static_cast<int>(size.height));
    measure(state, frame);
    // Runs while `quiet` is still alive, so whatever is logged as the scene goes down is dropped
    // too.
    engine::Director::get().reset();
}

void BM_WaveScreen(benchmark::State& state) {
    QuietLog quiet;
    const engine::Size size{static_cast<float>(state.range(0)), static_cast<float>(state.range(1))};
    useBundledAssets(size);
    buildWaveScreen();
    engine::SoftwareFrame frame(static_cast<int>(size.width), static_cast<int>(size.height));
    measure(state, frame);
    engine::Director::get().reset();
}

// The game itself, driven by the headless driver to the screen named by the script.
void gameScreen(benchmark::State& state, const char* script) {
    // Declared ahead of the driver that writes to it, so it is destroyed after the driver.
    std::ostringstream events;
    app::HeadlessSettings settings;
    settings.width = static_cast<int>(state.range(0));
    settings.height = static_cast<int>(state.range(1));
    app::HeadlessDriver driver(settings, events);
    game::AppDelegate app;
    std::string error;
    const auto commands = app::parseScript(script, error);
    // The tests run in order and stop at the first failure: the script must parse before it is
    // dereferenced, and the game must be launched before the script can play. A failure marks the
    // benchmark as skipped and returns before anything is timed.
    if (!commands || !driver.launch(app) || driver.play(*commands, error) != 0) {
        state.SkipWithError(("cannot reach the screen: " + error).c_str());
        return;
    }
    engine::SoftwareFrame frame(settings.width, settings.height);
    measure(state, frame);
}

void BM_TitleScreen(benchmark::State& state) {
    gameScreen(state, "wait 10\n");
}
void BM_LevelScreen(benchmark::State& state) {
    // Ten seconds to reach the title, a tap on its play button, then two more for the next screen
    // to come up.
    gameScreen(state, "wait 10\ntapnode playButton\nwait 2\n");
}

// The two arguments are the frame's width and height, read back through range(0) and range(1).
BENCHMARK(BM_SyntheticScreen)->Args({1136, 640})->Args({2340, 1080})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WaveScreen)->Args({1136, 640})->Args({2340, 1080})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TitleScreen)->Args({1136, 640})->Args({2340, 1080})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelScreen)->Args({1136, 640})->Args({2340, 1080})->Unit(benchmark::kMillisecond);

}  // namespace
