// The triangle filler alone: soft particle squares tinted and blended, and a turned opaque
// picture, filled into a frame in memory.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/random.h"
#include "engine/render/sdl/triangle_fill.h"

namespace {

// Times the triangle filler by itself: 200 textured squares, two triangles apiece, go into a pixel
// array in memory on each iteration. One shared routine prepares the frame, the dot picture and
// the squares before the timed loop starts, and the three benchmarks differ in blend and tint. The
// frame is not cleared between iterations, so a pass blends over what the last one left.
constexpr int kFrameWidth = 2340, kFrameHeight = 1080;

// A round dot fading to nothing at its rim, like the bubbles' and sparkles' pictures.
std::vector<uint8_t> softDot(int side) {
    std::vector<uint8_t> rgba(static_cast<size_t>(side) * side * 4);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / side - 0.5f;
            const float dy = (static_cast<float>(y) + 0.5f) / side - 0.5f;
            // Distance from the centre is in units of the side, so 0.5 is the rim. In a 64-pixel
            // dot the pixel at (0, 32) lies 0.492 out and gets alpha 3; the corners lie beyond
            // 0.5, where the clamp stops a negative value from reaching the byte cast.
            const float fade = std::max(0.0f, 1.0f - 2.0f * std::sqrt(dx * dx + dy * dy));
            uint8_t* t = &rgba[(static_cast<size_t>(y) * side + x) * 4];
            t[0] = 220;
            t[1] = 240;
            t[2] = 255;
            t[3] = static_cast<uint8_t>(255.0f * fade);
        }
    }
    return rgba;
}

SDL_Vertex corner(float x, float y, float u, float v, SDL_Color color) {
    return {{x, y}, color, {u, v}};
}

void fillSquares(benchmark::State& state, engine::FillBlend blend, bool tinted) {
    std::vector<uint32_t> pixels(static_cast<size_t>(kFrameWidth) * kFrameHeight, 0xff204060u);
    const engine::PixelTarget target{pixels.data(), kFrameWidth, 0, 0, kFrameWidth, kFrameHeight};
    const std::vector<uint8_t> dot = softDot(64);
    const engine::TexelSource source{dot.data(), 64, 64};
    engine::Random random(7);
    struct Square {
        float x, y, side;
        SDL_Color color;
    };
    std::vector<Square> squares(200);
    for (Square& s : squares) {
        // The 160 taken off is the largest side, so a square stays within the frame: x is at most
        // 2180, and 2180 + 160 = 2340. The area summed below is then not cut by the frame's edges.
        s.x = random.uniformReal(0.0f, kFrameWidth - 160.0f);
        s.y = random.uniformReal(0.0f, kFrameHeight - 160.0f);
        s.side = random.uniformReal(40.0f, 160.0f);
        s.color = tinted ? SDL_Color{static_cast<Uint8>(random.uniformInt(100, 255)), 200, 255,
                                     static_cast<Uint8>(random.uniformInt(60, 255))}
                         : SDL_Color{255, 255, 255, 255};
    }
    // Geometric area of one iteration, with overlaps counted again and transparent texels
    // included. The counter multiplies it by the iterations and divides by the time.
    double covered = 0;
    for (const Square& s : squares) covered += static_cast<double>(s.side) * s.side;
    for (auto _ : state) {
        for (const Square& s : squares) {
            const SDL_Vertex a = corner(s.x, s.y, 0, 0, s.color);
            const SDL_Vertex b = corner(s.x + s.side, s.y, 1, 0, s.color);
            const SDL_Vertex c = corner(s.x + s.side, s.y + s.side, 1, 1, s.color);
            const SDL_Vertex d = corner(s.x, s.y + s.side, 0, 1, s.color);
            // Both triangles share the diagonal from a to c, so together they cover the square.
            engine::fillTriangle(target, source, a, b, c, blend);
            engine::fillTriangle(target, source, a, c, d, blend);
        }
        benchmark::DoNotOptimize(pixels.data());
    }
    state.counters["pixels_per_s"] =
        benchmark::Counter(covered, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_FillTintedDots(benchmark::State& state) {
    fillSquares(state, engine::FillBlend::Alpha, true);
}
void BM_FillPlainDots(benchmark::State& state) {
    fillSquares(state, engine::FillBlend::Alpha, false);
}
void BM_FillAddedDots(benchmark::State& state) {
    fillSquares(state, engine::FillBlend::Additive, true);
}

BENCHMARK(BM_FillTintedDots)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FillPlainDots)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FillAddedDots)->Unit(benchmark::kMicrosecond);

}  // namespace
