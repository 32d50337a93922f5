// Warps planned as shifted copies: no crack inside the edges, flat meshes as one copy a row, steep
// ones left to the mesh, and joined runs giving the pixels of one copy per piece.
#include "engine/render/sdl/warp_copies.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace engine {
namespace {

constexpr int kCells = 30;
constexpr uint32_t kUntouched = 0xdeadbeefu;

// The backdrops' waves at `phase`: `amplitude` design points both ways over 1136 x 640.
std::vector<Vec2> waves(float amplitude, float phase, int cells = kCells) {
    std::vector<Vec2> offsets;
    for (int j = 0; j <= cells; ++j) {
        for (int i = 0; i <= cells; ++i) {
            const float x = 1136.0f * static_cast<float>(i) / static_cast<float>(cells);
            const float y = 640.0f * static_cast<float>(j) / static_cast<float>(cells);
            offsets.push_back({std::sin(phase + y * 0.01f) * amplitude,
                               std::sin(phase + x * 0.013f + y * 0.004f) * amplitude});
        }
    }
    return offsets;
}

// The plan's pieces copied in order from an image whose every texel is its own number, onto
// a frame as large as the image and a band of `reach` around it.
struct Drawn {
    int width = 0, height = 0, margin = 0;
    std::vector<uint32_t> pixels;

    Drawn(const WarpCopies& plan, SDL_Point texels)
        : width(texels.x + 2 * plan.reach),
          height(texels.y + 2 * plan.reach),
          margin(plan.reach),
          pixels(static_cast<size_t>(width) * static_cast<size_t>(height), kUntouched) {
        for (const WarpPiece& piece : plan.pieces) {
            for (int y = 0; y < piece.src.h; ++y) {
                for (int x = 0; x < piece.src.w; ++x) {
                    const int tx = piece.src.x + x, ty = piece.src.y + y;
                    const int px = margin + tx + piece.shift.x, py = margin + ty + piece.shift.y;
                    if (px < 0 || py < 0 || px >= width || py >= height) continue;
                    pixels[static_cast<size_t>(py * width + px)] =
                        static_cast<uint32_t>(ty * texels.x + tx);
                }
            }
        }
    }
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

struct Frame {
    SDL_Point texels;
    Vec2 perPoint;
};
const Frame kFrames[] = {{{1136, 640}, {1, 1}},
                         {{2340, 1080}, {2340.0f / 1136.0f, 1080.0f / 640.0f}},
                         {{1500, 1000}, {1500.0f / 1136.0f, 1000.0f / 640.0f}}};

TEST(WarpCopies, AFlatMeshIsTheImageInOneCopyARow) {
    const std::vector<Vec2> flat((kCells + 1) * (kCells + 1));
    const std::optional<WarpCopies> plan =
        planWarpCopies(flat, {kCells, kCells}, {1, 1}, {1136, 640});
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->reach, 0);
    ASSERT_EQ(plan->pieces.size(), static_cast<size_t>(kCells));
    const Drawn drawn(*plan, {1136, 640});
    for (int y = 0; y < 640; y += 7) {
        for (int x = 0; x < 1136; x += 5) {
            ASSERT_EQ(drawn.at(x, y), static_cast<uint32_t>(y * 1136 + x)) << x << ", " << y;
        }
    }
}

TEST(WarpCopies, GentleWavesLeaveNoCrackInsideTheBandTheyMoveIn) {
    for (const Frame& frame : kFrames) {
        for (const float amplitude : {1.0f, 3.0f, 5.0f}) {
            for (const float phase : {0.0f, 2.1f, 4.4f}) {
                SCOPED_TRACE(testing::Message()
                             << frame.texels.x << " amplitude " << amplitude << " phase " << phase);
                const std::optional<WarpCopies> plan = planWarpCopies(
                    waves(amplitude, phase), {kCells, kCells}, frame.perPoint, frame.texels);
                ASSERT_TRUE(plan);
                const Drawn drawn(*plan, frame.texels);
                // Inside the band as wide as the pieces reach, every pixel is drawn.
                int cracks = 0;
                for (int y = 2 * plan->reach; y < drawn.height - 2 * plan->reach; ++y) {
                    for (int x = 2 * plan->reach; x < drawn.width - 2 * plan->reach; ++x) {
                        cracks += drawn.at(x, y) == kUntouched;
                    }
                }
                EXPECT_EQ(cracks, 0);
            }
        }
    }
}

TEST(WarpCopies, WavesTooSteepForCopiesAreLeftToTheMesh) {
    EXPECT_FALSE(planWarpCopies(waves(60, 2.1f), {kCells, kCells}, {1, 1}, {1136, 640}));
    // Too small an image for its cells: a step of a pixel is more than a quarter of one.
    EXPECT_FALSE(planWarpCopies(waves(5, 2.1f), {kCells, kCells}, {1, 1}, {90, 60}));
}

TEST(WarpCopies, JoinedRunsGiveThePixelsOfOneCopyPerPiece) {
    // Waves of every strength, the mesh coarse and fine, on frames of several densities.
    const Frame frames[] = {{{1136, 640}, {1, 1}},
                            {{700, 500}, {700.0f / 1136.0f, 500.0f / 640.0f}},
                            {{400, 300}, {400.0f / 1136.0f, 300.0f / 640.0f}}};
    int planned = 0;
    for (const Frame& frame : frames) {
        for (const int cells : {8, kCells}) {
            for (float amplitude = 0; amplitude <= 24; amplitude += 3) {
                for (const float phase : {0.3f, 5.3f}) {
                    SCOPED_TRACE(testing::Message()
                                 << frame.texels.x << ", " << cells << " cells, amplitude "
                                 << amplitude << ", phase " << phase);
                    const std::vector<Vec2> offsets = waves(amplitude, phase, cells);
                    const std::optional<WarpCopies> quick =
                        planWarpCopies(offsets, {cells, cells}, frame.perPoint, frame.texels);
                    const std::optional<WarpCopies> plain = planWarpCopiesPieceByPiece(
                        offsets, {cells, cells}, frame.perPoint, frame.texels);
                    ASSERT_EQ(quick.has_value(), plain.has_value());
                    if (!quick) continue;
                    ++planned;
                    EXPECT_EQ(quick->reach, plain->reach);
                    EXPECT_LE(quick->pieces.size(), plain->pieces.size());
                    EXPECT_TRUE(Drawn(*quick, frame.texels).pixels ==
                                Drawn(*plain, frame.texels).pixels);
                }
            }
        }
    }
    EXPECT_GT(planned, 40);
}

}  // namespace
}  // namespace engine
