// Triangles filled straight into ARGB pixels: SDL's blending, each texel where it belongs, every
// pixel of a mesh covered once, clips kept, and nonsense coordinates harmless.
#include "engine/render/sdl/triangle_fill.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "engine/random.h"

namespace engine {
namespace {

// Fills triangles into a 96 x 96 frame of ARGB words in memory and compares the words with fixed
// colours, with the untouched background, or with the result of a second filler. Pixels owns the
// frame and hands out a PixelTarget that points into it, so the frame must outlive the fills made
// through it. Quads go in as two triangles sharing a diagonal, so colour checks on them can also
// catch a diagonal drawn twice. The last test runs both fillers on equal frames and wants equal
// words after each triangle.
constexpr int kSide = 96;

struct Pixels {
    std::vector<uint32_t> words = std::vector<uint32_t>(kSide * kSide, 0xff203040u);

    // Points into words without owning them, with the clip set to the whole frame; resizing words
    // would leave the target dangling.
    PixelTarget target() { return {words.data(), kSide, 0, 0, kSide, kSide}; }
    uint32_t at(int x, int y) const { return words[static_cast<size_t>(y * kSide + x)]; }
};

SDL_Vertex vertex(float x, float y, float u, float v, SDL_Color c = {255, 255, 255, 255}) {
    return {{x, y}, c, {u, v}};
}

// An image whose every texel differs from its neighbours, with see-through texels in it.
std::vector<uint8_t> patterned(int w, int h) {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The ramps divide by w - 1 and h - 1, so both sizes must be at least 2. Alpha is 0
            // where 7x + 3y is a multiple of 5, such as (0, 0) and (1, 1), and 255 - x elsewhere.
            rgba.insert(rgba.end(), {static_cast<uint8_t>(x * 255 / (w - 1)),
                                     static_cast<uint8_t>(y * 255 / (h - 1)),
                                     static_cast<uint8_t>((x + y) % 2 ? 220 : 30),
                                     static_cast<uint8_t>((x * 7 + y * 3) % 5 == 0 ? 0 : 255 - x)});
        }
    }
    return rgba;
}

// A quad turned by `turn` radians about (cx, cy), its corners on whole pixels (where SDL,
// which drops the fractions, draws what was asked).
std::vector<SDL_Vertex> turnedQuad(float cx, float cy, float half, float turn, SDL_Color c) {
    std::vector<SDL_Vertex> corners;
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
        // Quarter turns starting at `turn`, so at 0 the quad stands on a point. The factor 1.4142
        // takes half a side to half a diagonal: half = 30 and turn = 0.7 about (48.2, 47.7) put
        // the first corner at (80.65, 75.03), rounded to (81, 75).
        const float angle = turn + static_cast<float>(i) * 1.5707964f;
        corners.push_back(vertex(std::round(cx + half * std::cos(angle) * 1.4142f),
                                 std::round(cy + half * std::sin(angle) * 1.4142f), uv[i][0],
                                 uv[i][1], c));
    }
    return {corners[0], corners[1], corners[2], corners[0], corners[2], corners[3]};
}

struct Mix {
    const char* name;
    uint8_t texel[4];  // RGBA
    SDL_Color tint;
    uint32_t under;  // ARGB
    FillBlend blend;
    uint32_t expected;  // ARGB
};

// The tint multiplies the texel first, alpha included, and then the blend applies. Half over blue:
// red is 200 * 128 / 255, about 100 (0x64), and blue is 50 * 128 / 255 + 255 * 127 / 255, about
// 152 (0x98). Additive scales by alpha, adds and stops at 255, so 250 + 25 gives 255, and the
// alpha underneath stays as it was.
TEST(TriangleFill, BlendsStraightAlphaLikeSdl) {
    const Mix table[] = {
        {"copied",
         {200, 100, 50, 255},
         {255, 255, 255, 255},
         0xff0000ffu,
         FillBlend::Copy,
         0xffc86432u},
        {"copied see-through",
         {200, 100, 50, 0},
         {255, 255, 255, 255},
         0xff0000ffu,
         FillBlend::Copy,
         0x00c86432u},
        {"tinted",
         {200, 100, 50, 255},
         {128, 255, 0, 255},
         0xff0000ffu,
         FillBlend::Copy,
         0xff646400u},
        {"half over blue",
         {200, 100, 50, 128},
         {255, 255, 255, 255},
         0xff0000ffu,
         FillBlend::Alpha,
         0xff643298u},
        {"faded by the colour",
         {200, 100, 50, 255},
         {255, 255, 255, 128},
         0xff0000ffu,
         FillBlend::Alpha,
         0xff643298u},
        {"over a see-through pixel",
         {200, 100, 50, 128},
         {255, 255, 255, 255},
         0x00000000u,
         FillBlend::Alpha,
         0x80643219u},
        {"invisible over",
         {200, 100, 50, 0},
         {255, 255, 255, 255},
         0xff0000ffu,
         FillBlend::Alpha,
         0xff0000ffu},
        {"opaque over",
         {200, 100, 50, 255},
         {255, 255, 255, 255},
         0x10203040u,
         FillBlend::Alpha,
         0xffc86432u},
        {"added, clamped",
         {200, 100, 50, 128},
         {255, 255, 255, 255},
         0x7064c8fau,
         FillBlend::Additive,
         0x70c8faffu},
        {"added, tinted",
         {200, 100, 50, 255},
         {0, 255, 255, 255},
         0xff000000u,
         FillBlend::Additive,
         0xff006432u},
    };
    for (const Mix& m : table) {
        SCOPED_TRACE(m.name);
        Pixels p;
        std::fill(p.words.begin(), p.words.end(), m.under);
        const TexelSource one{m.texel, 1, 1};
        const SDL_Vertex a = vertex(0, 0, 0, 0, m.tint), b = vertex(4, 0, 1, 0, m.tint),
                         c = vertex(4, 4, 1, 1, m.tint), d = vertex(0, 4, 0, 1, m.tint);
        fillTriangle(p.target(), one, a, b, c, m.blend);
        fillTriangle(p.target(), one, a, c, d, m.blend);
        // The centre of pixel (1, 1) lies on the shared diagonal, so a second draw would show as a
        // wrong sum when adding. Pixel (3, 0) is inside the first triangle, and (4, 1), just past
        // the right edge, must keep its old word.
        EXPECT_EQ(p.at(1, 1), m.expected) << std::hex << p.at(1, 1);
        EXPECT_EQ(p.at(3, 0), m.expected) << std::hex << p.at(3, 0);
        EXPECT_EQ(p.at(4, 1), m.under);
    }
}
TEST(TriangleFill, EachTexelShowsOverThePixelsWhoseCentresItCovers) {
    // A 4 x 4 image stretched over 16 x 16 pixels from (8, 8): every 4 x 4 block is one texel.
    const std::vector<uint8_t> rgba = patterned(4, 4);
    std::vector<uint8_t> opaque = rgba;
    // Copy writes the texel's alpha too, and the pattern has zeros there; full alpha lets the
    // expected words below start with 0xff.
    for (size_t i = 3; i < opaque.size(); i += 4) opaque[i] = 255;
    Pixels p;
    const TexelSource source{opaque.data(), 4, 4};
    const SDL_Vertex a = vertex(8, 8, 0, 0), b = vertex(24, 8, 1, 0), c = vertex(24, 24, 1, 1),
                     d = vertex(8, 24, 0, 1);
    fillTriangle(p.target(), source, a, b, c, FillBlend::Copy);
    fillTriangle(p.target(), source, a, c, d, FillBlend::Copy);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Pixel (5, 9) of the quad falls in column 1, row 2, so its texel starts at byte (2 *
            // 4 + 1) * 4 = 36.
            const uint8_t* t = &opaque[static_cast<size_t>(((y / 4) * 4 + x / 4) * 4)];
            const uint32_t expected =
                0xff000000u | (uint32_t{t[0]} << 16) | (uint32_t{t[1]} << 8) | t[2];
            ASSERT_EQ(p.at(8 + x, 8 + y), expected) << "pixel " << x << ", " << y;
        }
    }
    EXPECT_EQ(p.at(7, 8), 0xff203040u);
    EXPECT_EQ(p.at(24, 8), 0xff203040u);
    EXPECT_EQ(p.at(8, 24), 0xff203040u);
}

TEST(TriangleFill, AMeshAddedOnceBrightensEachPixelItCoversOnce) {
    // A fan round an off-grid centre and a turned quad: a pixel covered twice would be brighter,
    // one left out darker than its neighbours.
    std::vector<SDL_Vertex> mesh;
    // White at alpha 64 adds 255 * 64 / 255 = 64 (0x40) to each channel, so one cover gives
    // 0xff404040 and two would give 0xff808080.
    const SDL_Color c{255, 255, 255, 64};
    const float cx = 48.37f, cy = 47.81f;
    for (int i = 0; i < 16; ++i) {
        // 0.3927 is about a sixteenth of a full turn. The end angle of one slice is computed just
        // as the start of the next, so neighbours share the same rim point and a truly common
        // edge.
        const float a0 = static_cast<float>(i) * 0.3927f, a1 = static_cast<float>(i + 1) * 0.3927f;
        mesh.push_back(vertex(cx, cy, 0, 0, c));
        mesh.push_back(vertex(cx + 40 * std::cos(a0), cy + 40 * std::sin(a0), 0, 0, c));
        mesh.push_back(vertex(cx + 40 * std::cos(a1), cy + 40 * std::sin(a1), 0, 0, c));
    }
    for (const std::vector<SDL_Vertex>& shape : {mesh, turnedQuad(48.2f, 47.7f, 30, 0.7f, c)}) {
        Pixels p;
        std::fill(p.words.begin(), p.words.end(), 0xff000000u);
        for (size_t t = 0; t + 2 < shape.size(); t += 3) {
            fillTriangle(p.target(), {}, shape[t], shape[t + 1], shape[t + 2], FillBlend::Additive);
        }
        int lit = 0;
        for (uint32_t w : p.words) {
            ASSERT_TRUE(w == 0xff000000u || w == 0xff404040u) << std::hex << w;
            lit += w != 0xff000000u;
        }
        // Guards against a pass with little or nothing drawn: the fan covers about 4900 pixels and
        // the quad about 3600. Pixel (48, 48) is beside the fan's centre, where all sixteen slices
        // meet.
        EXPECT_GT(lit, 3000);
        EXPECT_EQ(p.at(48, 48), 0xff404040u);
    }
}

TEST(TriangleFill, NothingOutsideTheClipChanges) {
    Pixels p;
    PixelTarget target = p.target();
    target.clipX = 20;
    target.clipY = 30;
    target.clipW = 25;
    target.clipH = 10;
    // The triangle is larger than the whole frame, so nothing but the clip keeps the outside
    // pixels as they were.
    fillTriangle(target, {}, vertex(-50, -50, 0, 0), vertex(300, -40, 0, 0), vertex(40, 400, 0, 0),
                 FillBlend::Copy);
    int inside = 0;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const bool clipped = x >= 20 && x < 45 && y >= 30 && y < 40;
            if (clipped) {
                ++inside;
                EXPECT_EQ(p.at(x, y), 0xffffffffu);
            } else {
                ASSERT_EQ(p.at(x, y), 0xff203040u) << x << ", " << y;
            }
        }
    }
    EXPECT_EQ(inside, 250);
}

TEST(TriangleFill, NonsenseCoordinatesAreHarmless) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<uint8_t> rgba = patterned(8, 8);
    const TexelSource source{rgba.data(), 8, 8};
    struct Nonsense {
        const char* name;
        SDL_Vertex a, b, c;
        // False leaves the picture open: the fills have only to return, and the pixels are not
        // compared.
        bool drawsNothing;
    };
    const Nonsense table[] = {
        {"not a number", vertex(nan, 1, 0, 0), vertex(50, 1, 1, 0), vertex(1, 50, 0, 1), true},
        {"endless", vertex(-inf, 1, 0, 0), vertex(50, 1, 1, 0), vertex(1, 50, 0, 1), true},
        {"no area", vertex(1, 1, 0, 0), vertex(50, 50, 1, 0), vertex(25, 25, 0, 1), true},
        {"endless texture place", vertex(1, 1, inf, 0), vertex(50, 1, 1, 0), vertex(1, 50, 0, 1),
         true},
        {"far beyond the frame", vertex(-1e7f, -1e7f, 0, 0), vertex(1e7f, -1e6f, 1e6f, 0),
         vertex(0, 1e7f, 0, -1e6f), false},
        {"sliver", vertex(0, 0, 0, 0), vertex(95, 0.0001f, 1, 0), vertex(95, 0.0002f, 1, 1), false},
    };
    for (const Nonsense& n : table) {
        SCOPED_TRACE(n.name);
        Pixels p;
        for (FillBlend blend : {FillBlend::Copy, FillBlend::Alpha, FillBlend::Additive}) {
            fillTriangle(p.target(), source, n.a, n.b, n.c, blend);
        }
        if (n.drawsNothing) {
            for (uint32_t w : p.words) ASSERT_EQ(w, 0xff203040u);
        }
    }
}

TEST(TriangleFill, FourPixelsAtOnceGiveThePixelsOfOneAtATime) {
    // Random triangles over a frame of random pixels: stretched, shrunk, turned, reaching past
    // the image's edges and the frame's, tinted or not, in each blend.
    Random random(11);
    std::vector<uint8_t> rgba = patterned(13, 9);
    for (size_t i = 3; i < rgba.size(); i += 8)
        rgba[i] = static_cast<uint8_t>(random.uniformInt(0, 255));
    const TexelSource source{rgba.data(), 13, 9};
    auto coordinate = [&] { return random.uniformReal(-20.0f, kSide + 20.0f); };
    auto texturePlace = [&] { return random.uniformReal(-0.3f, 1.3f); };
    auto channel = [&] { return static_cast<Uint8>(random.uniformInt(0, 255)); };
    Pixels fast, plain;
    // Twice a number up to 0x7fffffff plus one reaches 0xffffffff without overflow, so the alpha
    // byte takes its whole range too.
    for (uint32_t& w : fast.words)
        w = static_cast<uint32_t>(random.uniformInt(0, 0x7fffffff)) * 2u + 1u;
    plain.words = fast.words;
    // Every fourth round is untinted, and 3 and 4 share no factor, so each blend is met both with
    // and without a tint. The frames are not reset, so a triangle blends over the results of
    // earlier ones.
    for (int round = 0; round < 400; ++round) {
        const FillBlend blend = static_cast<FillBlend>(round % 3);
        const SDL_Color tint = round % 4 == 0
                                   ? SDL_Color{255, 255, 255, 255}
                                   : SDL_Color{channel(), channel(), channel(), channel()};
        SDL_Vertex corners[3];
        // The compiler chooses the order in which the arguments are evaluated, so the same seed
        // may give other triangles elsewhere; both fills still get the same corners.
        for (SDL_Vertex& c : corners)
            c = vertex(coordinate(), coordinate(), texturePlace(), texturePlace(), tint);
        fillTriangle(fast.target(), source, corners[0], corners[1], corners[2], blend);
        fillTrianglePixelByPixel(plain.target(), source, corners[0], corners[1], corners[2], blend);
        ASSERT_EQ(fast.words, plain.words) << "round " << round;
    }
}

}  // namespace
}  // namespace engine
