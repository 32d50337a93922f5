// Screenshot cost: the title screen drawn at 1136x640 and written as a PNG, whole and the
// encoding alone. A shot should cost at most 15 ms, so the driver's tours stay quick.
#include <benchmark/benchmark.h>
#include <stb_image.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/headless.h"
#include "engine/log.h"
#include "engine/texture.h"
#include "game/core/app_delegate.h"

namespace {

namespace fs = std::filesystem;

std::string shotPath() {
    return (fs::temp_directory_path() / ("tovani-bench-" + std::to_string(::getpid()) + ".png"))
        .string();
}

// The game run headless to its title screen, 9 s in.
struct TitleScreen {
    TitleScreen() : driver(settings(), events) {
        driver.launch(game);
        driver.advance(9.0);
    }
    static app::HeadlessSettings settings() {
        app::HeadlessSettings s;
        s.width = 1136;
        s.height = 640;
        return s;
    }
    std::ostringstream events;
    app::HeadlessDriver driver;
    game::AppDelegate game;
};

void BM_ScreenshotPng(benchmark::State& state) {
    TitleScreen title;
    const std::string path = shotPath();
    for (auto _ : state) {
        if (!title.driver.writeShot(path)) state.SkipWithError("cannot write the shot");
    }
    state.counters["bytes"] = static_cast<double>(fs::file_size(path));
    fs::remove(path);
}
BENCHMARK(BM_ScreenshotPng)->Unit(benchmark::kMillisecond);

void BM_PngEncodeOnly(benchmark::State& state) {
    TitleScreen title;
    const std::string path = shotPath();
    title.driver.writeShot(path);
    // The shot's own pixels, read back, so the encoder sees a real frame.
    int w = 0, h = 0, channels = 0;
    stbi_uc* rgba = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!rgba) {
        state.SkipWithError("cannot read the shot back");
        return;
    }
    for (auto _ : state) {
        if (!engine::writePng(path, w, h, rgba)) state.SkipWithError("cannot write");
    }
    stbi_image_free(rgba);
    fs::remove(path);
}
BENCHMARK(BM_PngEncodeOnly)->Unit(benchmark::kMillisecond);

}  // namespace
