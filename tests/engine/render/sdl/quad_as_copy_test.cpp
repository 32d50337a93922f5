// Quads told apart as copies: upright rectangles of one colour and one texture box are, anything
// turned, skewed, overlapping or broken is not, and the quick test answers as the plain one does.
#include "engine/render/sdl/quad_as_copy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/random.h"

namespace engine {
namespace {

constexpr SDL_Color kWhite{255, 255, 255, 255};

// A sprite's quad as the engine makes it: bottom-left, bottom-right, top-right, top-left.
struct Quad {
    SDL_Vertex v[4];
    // Two triangles sharing the diagonal from bottom-left to top-right.
    int indices[6] = {0, 1, 2, 0, 2, 3};
};

// Here y grows downwards: y0 is the top edge and v0 belongs to it. upright(10, 20, 74, 84) puts
// vertex 0 at 10,84 and vertex 2 at 74,20. Passing u0 greater than u1 mirrors the picture.
Quad upright(float x0, float y0, float x1, float y1, float u0 = 0, float v0 = 0, float u1 = 1,
             float v1 = 1) {
    Quad q;
    q.v[0] = {{x0, y1}, kWhite, {u0, v1}};
    q.v[1] = {{x1, y1}, kWhite, {u1, v1}};
    q.v[2] = {{x1, y0}, kWhite, {u1, v0}};
    q.v[3] = {{x0, y0}, kWhite, {u0, v0}};
    return q;
}

// Stricter than ==, which would take 0 and -0 as equal, and kinder to a NaN, which matches itself
// when its bits are the same.
bool sameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Two refusals count as the same answer; a refusal and a copy never do.
bool sameCopy(const std::optional<QuadCopy>& a, const std::optional<QuadCopy>& b) {
    if (a.has_value() != b.has_value()) return false;
    if (!a) return true;
    return sameBits(a->x0, b->x0) && sameBits(a->y0, b->y0) && sameBits(a->x1, b->x1) &&
           sameBits(a->y1, b->y1) && sameBits(a->uLeft, b->uLeft) &&
           sameBits(a->uRight, b->uRight) && sameBits(a->vTop, b->vTop) &&
           sameBits(a->vBottom, b->vBottom) && std::memcmp(&a->color, &b->color, 4) == 0;
}

TEST(QuadAsCopy, UprightQuadsAreCopiesAndOthersAreNot) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        Quad quad;
        bool copy;
    };
    // The quad is taken by value, so each case starts from the unchanged sprite.
    auto changed = [](Quad q, auto change) {
        change(q);
        return q;
    };
    const Quad sprite = upright(10, 20, 74, 84);
    // A corner 0.005 off its edge still passes, one 0.5 off does not, and a quad only 0.005 wide
    // is refused as having no width. With indices[5] = 1 the second triangle becomes 0, 2, 1, the
    // first one over again, and half the rectangle is left bare. With indices[1] = 0 the first
    // triangle is 0, 0, 2 and has no area. Index 4 is one past the last vertex.
    const Case cases[] = {
        {"a sprite", sprite, true},
        {"mirrored", upright(10, 20, 74, 84, 1, 0, 0, 1), true},
        {"the other diagonal",
         changed(sprite,
                 [](Quad& q) {
                     // Triangles 1, 2, 3 and 1, 3, 0 share the diagonal from bottom-right to
                     // top-left.
                     const int other[6] = {1, 2, 3, 1, 3, 0};
                     std::memcpy(q.indices, other, sizeof other);
                 }),
         true},
        {"a corner a hair off its edge",
         changed(sprite, [](Quad& q) { q.v[1].position.x += 0.005f; }), true},
        {"turned a little", changed(sprite, [](Quad& q) { q.v[1].position.y += 0.5f; }), false},
        {"skewed texture", changed(sprite, [](Quad& q) { q.v[2].tex_coord.x = 0.9f; }), false},
        {"two colours", changed(sprite, [](Quad& q) { q.v[3].color.a = 128; }), false},
        {"triangles overlapping", changed(sprite, [](Quad& q) { q.indices[5] = 1; }), false},
        {"a corner repeated", changed(sprite, [](Quad& q) { q.indices[1] = 0; }), false},
        {"an index out of range", changed(sprite, [](Quad& q) { q.indices[4] = 4; }), false},
        {"no width", upright(10, 20, 10.005f, 84), false},
        {"a corner not a number", changed(sprite, [nan](Quad& q) { q.v[2].position.x = nan; }),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(quadAsCopy(c.quad.v, c.quad.indices).has_value(), c.copy);
        // Checked for the refused quads too: both tests must decline the same ones.
        EXPECT_TRUE(sameCopy(quadAsCopy(c.quad.v, c.quad.indices),
                             quadAsCopyCornerByCorner(c.quad.v, c.quad.indices)));
    }
}

TEST(QuadAsCopy, EdgesAHairFromAWholePixelArePutOnIt) {
    // 9.996, 20.004 and 83.995 lie within about 0.005 of 10, 20 and 84 and are moved there; 74.3
    // is 0.3 from the nearest whole pixel and stays.
    const Quad q = upright(9.996f, 20.004f, 74.3f, 83.995f, 0.25f, 0, 0.75f, 1);
    const std::optional<QuadCopy> copy = quadAsCopy(q.v, q.indices);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->x0, 10.0f);
    EXPECT_EQ(copy->y0, 20.0f);
    EXPECT_FLOAT_EQ(copy->x1, 74.3f);
    EXPECT_EQ(copy->y1, 84.0f);
    EXPECT_EQ(copy->uLeft, 0.25f);
    EXPECT_EQ(copy->uRight, 0.75f);
}

TEST(QuadAsCopy, TheQuickTestAnswersAsTheCornerByCornerOne) {
    // Rectangles in every vertex and index order, then nudged: a corner moved by about the edge
    // tolerance, a texture coordinate by about its own, a colour, an index, a number spoiled.
    Random random(5);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Gives nothing, or a step below, just below, just above or well above `scale`, either way.
    // For 0.01 the steps are 0.003, 0.009, 0.011 and 0.03, so both sides of the limit are tried.
    auto nudge = [&](float scale) {
        const float sizes[] = {0.0f, 0.3f, 0.9f, 1.1f, 3.0f};
        return sizes[random.uniformInt(0, 4)] * scale * (random.uniformInt(0, 1) ? 1.0f : -1.0f);
    };
    int copies = 0, declined = 0;
    for (int round = 0; round < 20000; ++round) {
        const float x0 = random.uniformReal(-50.0f, 500.0f),
                    y0 = random.uniformReal(-50.0f, 500.0f);
        // Now and then the width is 0.008, thinner than the edge nudges' scale, to try quads with
        // next to no width.
        const float w = random.uniformInt(0, 9) == 0 ? 0.008f : random.uniformReal(0.5f, 300.0f);
        const float h = random.uniformReal(0.5f, 300.0f);
        const float u0 = random.uniformReal(0.0f, 1.0f), u1 = random.uniformReal(0.0f, 1.0f);
        Quad q = upright(x0, y0, x0 + w, y0 + h, u0, 0.1f, u1, 0.9f);
        for (SDL_Vertex& v : q.v) v.color = {200, 100, 50, 255};
        // Any vertex order, the triangles split along either diagonal, each wound either way.
        for (int i = 3; i > 0; --i) std::swap(q.v[i], q.v[random.uniformInt(0, i)]);
        // Finds which vertex is at which corner after the shuffle: bit 0 means right, bit 1 means
        // top. It has to come before the spoiling, because a NaN compares false with the middle
        // and would leave a corner without its vertex.
        int at[4];
        for (int i = 0; i < 4; ++i) {
            const bool right = q.v[i].position.x > x0 + w / 2, top = q.v[i].position.y < y0 + h / 2;
            at[(right ? 1 : 0) + (top ? 2 : 0)] = i;  // bottom-left, bottom-right, top-left, ...
        }
        // Corner numbers, not vertex numbers. The first row splits along bottom-left to top-right,
        // the second along bottom-right to top-left.
        const int corners[2][6] = {{0, 1, 3, 0, 3, 2}, {1, 3, 2, 1, 2, 0}};
        const int* split = corners[random.uniformInt(0, 1)];
        for (int k = 0; k < 6; ++k) q.indices[k] = at[split[k]];
        // Swapping a triangle's last two indices turns its winding round and keeps the same three
        // corners.
        if (random.uniformInt(0, 1)) std::swap(q.indices[1], q.indices[2]);
        if (random.uniformInt(0, 1)) std::swap(q.indices[4], q.indices[5]);
        // Only one corner is spoiled, as moving a whole edge together would leave the quad
        // upright.
        SDL_Vertex& spoilt = q.v[random.uniformInt(0, 3)];
        switch (random.uniformInt(0, 9)) {
            case 0:
                spoilt.position.x += nudge(0.01f);
                break;
            case 1:
                spoilt.position.y += nudge(0.01f);
                break;
            case 2:
                spoilt.tex_coord.x += nudge(1e-5f);
                break;
            case 3:
                spoilt.tex_coord.y += nudge(1e-5f);
                break;
            case 4:
                // The green was 100, so this is one step off or no change at all.
                spoilt.color.g = static_cast<Uint8>(random.uniformInt(99, 101));
                break;
            case 5:
                // -1 and 4 fall just outside the four vertices; a value between them may repeat a
                // corner or change nothing.
                q.indices[random.uniformInt(0, 5)] = random.uniformInt(-1, 4);
                break;
            case 6: {
                const float spoilers[] = {nan, inf, -inf};
                const float bad = spoilers[random.uniformInt(0, 2)];
                const int which = random.uniformInt(0, 3);
                (which == 0   ? spoilt.position.x
                 : which == 1 ? spoilt.position.y
                 : which == 2 ? spoilt.tex_coord.x
                              : spoilt.tex_coord.y) = bad;
                break;
            }
            // The remaining values leave the quad whole, which keeps plenty of true copies in the
            // mix.
            default:
                break;
        }
        const std::optional<QuadCopy> quick = quadAsCopy(q.v, q.indices);
        // Stops at the first round where the two tests disagree and names it.
        ASSERT_TRUE(sameCopy(quick, quadAsCopyCornerByCorner(q.v, q.indices))) << "round " << round;
        ++(quick ? copies : declined);
    }
    // Agreement alone would also hold if every quad were declined, so both answers must turn up
    // often.
    EXPECT_GT(copies, 5000);
    EXPECT_GT(declined, 2000);
}

TEST(QuadAsCopy, ACopyShowsTheWholeTexelsInsideTheVisibleBox) {
    const SDL_FRect frame{0, 0, 100, 80};
    struct Case {
        const char* what;
        QuadCopy quad;
        SDL_FRect visible;
        CopiedTexels::Kind kind;
        SDL_Rect src;
        SDL_FRect dst;
    };
    // In the doubled case 64 pixels show 32 texels, two each: the 20 pixels past the left edge
    // hide 10 texels, leaving 22 over 44 pixels. In the clip case the visible pixel 63 lies in
    // texel 31, which spans 62 to 64, so the whole texel is copied and the destination reaches
    // outside the visible box. A right edge at 1.5 would need texel 48 of 32.
    const Case cases[] = {
        {"one to one",
         {10, 10, 42, 26, 0, 1, 0, 1},
         frame,
         CopiedTexels::Kind::Shown,
         {0, 0, 32, 16},
         {10, 10, 32, 16}},
        {"doubled, reaching past the left edge",
         {-20, 0, 44, 32, 0, 1, 0, 1},
         frame,
         CopiedTexels::Kind::Shown,
         {10, 0, 22, 16},
         {0, 0, 44, 32}},
        {"half a texel showing in a clip",
         {0, 0, 64, 32, 0, 1, 0, 1},
         {63, 0, 1, 32},
         CopiedTexels::Kind::Shown,
         {31, 0, 1, 16},
         {62, 0, 2, 32}},
        {"off the visible box", {200, 10, 232, 26, 0, 1, 0, 1}, frame, CopiedTexels::Kind::Hidden},
        {"coordinates past the image",
         {10, 10, 42, 26, 0, 1.5f, 0, 1},
         frame,
         CopiedTexels::Kind::OutsideImage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CopiedTexels texels = copiedTexels(c.quad, 32, 16, c.visible);
        EXPECT_EQ(texels.kind, c.kind);
        // The hidden and outside cases give no rectangles in the table, so only the kind is
        // compared.
        if (c.kind != CopiedTexels::Kind::Shown) continue;
        EXPECT_TRUE(SDL_RectEquals(&texels.src, &c.src))
            << texels.src.x << " " << texels.src.y << " " << texels.src.w << " " << texels.src.h;
        EXPECT_FLOAT_EQ(texels.dst.x, c.dst.x);
        EXPECT_FLOAT_EQ(texels.dst.y, c.dst.y);
        EXPECT_FLOAT_EQ(texels.dst.w, c.dst.w);
        EXPECT_FLOAT_EQ(texels.dst.h, c.dst.h);
    }
    // The left edge has u = 1 and the right u = 0, the top v = 1 and the bottom v = 0, so both
    // axes run backwards.
    QuadCopy mirrored{0, 0, 32, 16, 1, 0, 1, 0};
    const CopiedTexels flipped = copiedTexels(mirrored, 32, 16, frame);
    EXPECT_TRUE(flipped.flipX && flipped.flipY);
}

}  // namespace
}  // namespace engine
