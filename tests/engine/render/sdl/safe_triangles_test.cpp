// Triangles made safe for SDL's software rasterizer: rectangles kept apart, huge triangles cut
// into tiles that cover the same pixels, bad indices refused.
#include "engine/render/sdl/safe_triangles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace engine {
namespace {

SDL_Vertex at(float x, float y, float u = 0, float v = 0) {
    return {{x, y}, {255, 255, 255, 255}, {u, v}};
}

float area(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
    return std::fabs((b.position.x - a.position.x) * (c.position.y - a.position.y) -
                     (c.position.x - a.position.x) * (b.position.y - a.position.y)) /
           2;
}

TEST(SafeTriangles, TwoTrianglesMakingARectangleAreKeptApart) {
    const std::vector<SDL_Vertex> quad = {at(10, 10), at(50, 10), at(50, 40), at(10, 40)};
    const int indices[] = {0, 1, 2, 0, 2, 3};
    SafeTriangles safe;
    ASSERT_TRUE(safe.make(quad, indices, 6, 64, 100, 100));
    const std::vector<SDL_Vertex>& made = safe.triangles();
    ASSERT_EQ(made.size(), 9u);
    EXPECT_EQ(area(made[3], made[4], made[5]), 0.0f);
    EXPECT_LT(made[3].position.x, 0.0f) << "off the target";

    // A turned quad needs nothing between its triangles.
    const std::vector<SDL_Vertex> turned = {at(30, 5), at(55, 30), at(30, 55), at(5, 30)};
    ASSERT_TRUE(safe.make(turned, indices, 6, 64, 100, 100));
    EXPECT_EQ(safe.triangles().size(), 6u);
}

TEST(SafeTriangles, AHugeTriangleIsCutIntoTilesCoveringTheSamePixels) {
    // Reaching far past a 1136 x 640 target, on a texture of 1136 texels across.
    const std::vector<SDL_Vertex> huge = {at(-3000, -2000, 0, 0), at(4000, 100, 1, 0),
                                          at(500, 3000, 0, 1)};
    SafeTriangles safe;
    ASSERT_TRUE(safe.make(huge, nullptr, 0, 1136, 1136, 640));
    const std::vector<SDL_Vertex>& made = safe.triangles();
    ASSERT_GT(made.size(), 3u);
    float total = 0;
    for (size_t t = 0; t + 2 < made.size(); t += 3) {
        const float a = area(made[t], made[t + 1], made[t + 2]);
        // Small enough for SDL's 32-bit interpolation (2 x area x side below 2^27).
        EXPECT_LT(2 * a * 1136, static_cast<float>(1 << 27));
        for (size_t k = t; k < t + 3; ++k) {
            EXPECT_GE(made[k].position.x, -16.0f);
            EXPECT_LE(made[k].position.x, 1137.0f);
            EXPECT_LE(made[k].position.y, 641.0f);
        }
        total += a;
    }
    // The triangle covers the whole target and the pixel beyond it on each side.
    EXPECT_NEAR(total, 1138.0f * 642.0f, 1.0f);
}

TEST(SafeTriangles, AnIndexOutOfRangeMakesNothing) {
    const std::vector<SDL_Vertex> three = {at(0, 0), at(10, 0), at(0, 10)};
    const int indices[] = {0, 1, 3};
    SafeTriangles safe;
    EXPECT_FALSE(safe.make(three, indices, 3, 64, 100, 100));
    EXPECT_TRUE(safe.triangles().empty());
}

}  // namespace
}  // namespace engine
