// Quads told apart as copies, and the texels such a copy shows.
#include "engine/render/sdl/quad_as_copy.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Also the least width and height a quad may have, and the number of texels by which copiedTexels
// lets a coordinate stick out of the image.
constexpr float kEdge = 0.01f;                 // pixels: closer than this counts as the same edge
constexpr float kSameTexel = 1e-5f;            // texture coordinates closer than this are one
// Added up, the bits number the corners: 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right.
// Opposite corners therefore differ in both bits.
constexpr int kLeftRight = 1, kTopBottom = 2;  // a corner's bits: right, bottom

bool sameColor(const SDL_Color& a, const SDL_Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Moves an edge such as 99.995 to 100 and leaves 99.98 alone. It runs last, because the corners
// have to be matched against the edges the vertices really gave.
void putOnWholePixels(QuadCopy& quad) {
    for (float* edge : {&quad.x0, &quad.x1, &quad.y0, &quad.y1}) {
        const float whole = std::round(*edge);
        if (std::fabs(*edge - whole) < kEdge) *edge = whole;
    }
}

}  // namespace

// Reads four vertices and six indices, and gives a quad only when the two triangles cover an
// upright rectangle of one colour exactly once. It sorts each vertex into a corner as it comes;
// the order of the vertices and the winding of the triangles do not matter.
std::optional<QuadCopy> quadAsCopy(const SDL_Vertex* v, const int* indices) {
    int uses[4] = {0, 0, 0, 0};
    for (int i = 0; i < 6; ++i) {
        if (indices[i] < 0 || indices[i] > 3) return std::nullopt;
        ++uses[indices[i]];
    }
    // A triangle that names a vertex twice has no area and would leave half of the rectangle open.
    for (int t = 0; t < 6; t += 3) {
        if (indices[t] == indices[t + 1] || indices[t] == indices[t + 2] ||
            indices[t + 1] == indices[t + 2]) {
            return std::nullopt;
        }
    }
    QuadCopy quad;
    quad.x0 = quad.x1 = v[0].position.x;
    quad.y0 = quad.y1 = v[0].position.y;
    for (int i = 1; i < 4; ++i) {
        quad.x0 = std::min(quad.x0, v[i].position.x);
        quad.x1 = std::max(quad.x1, v[i].position.x);
        quad.y0 = std::min(quad.y0, v[i].position.y);
        quad.y1 = std::max(quad.y1, v[i].position.y);
    }
    if (quad.x1 - quad.x0 < kEdge || quad.y1 - quad.y0 < kEdge) return std::nullopt;
    int seen = 0;
    int corner[4];
    // Every corner on one side must agree on its texture coordinate: no rotation, no skew.
    float uAt[2] = {NAN, NAN};  // left, right
    float vAt[2] = {NAN, NAN};  // top, bottom
    for (int i = 0; i < 4; ++i) {
        const bool left = std::fabs(v[i].position.x - quad.x0) < kEdge;
        const bool right = std::fabs(v[i].position.x - quad.x1) < kEdge;
        const bool top = std::fabs(v[i].position.y - quad.y0) < kEdge;
        const bool bottom = std::fabs(v[i].position.y - quad.y1) < kEdge;
        // Equal flags mean that the vertex lies on neither side or, in a very narrow quad, on
        // both. A NaN position passes the size test above but ends here, since comparisons with
        // NaN are false and leave both flags unset.
        if (left == right || top == bottom || !sameColor(v[i].color, v[0].color)) {
            return std::nullopt;
        }
        const int sx = right ? 1 : 0, sy = bottom ? 1 : 0;
        corner[i] = sx | (sy << 1);
        // Four vertices on four different corners leave none empty, so no later check for a
        // missing corner is needed.
        if (seen & (1 << corner[i])) return std::nullopt;
        seen |= 1 << corner[i];
        // NaN marks a side without a coordinate so far. The first number found on a side is kept,
        // and the other vertex there is only compared with it.
        if (std::isnan(uAt[sx])) {
            uAt[sx] = v[i].tex_coord.x;
        } else if (std::fabs(uAt[sx] - v[i].tex_coord.x) > kSameTexel) {
            return std::nullopt;
        }
        if (std::isnan(vAt[sy])) {
            vAt[sy] = v[i].tex_coord.y;
        } else if (std::fabs(vAt[sy] - v[i].tex_coord.y) > kSameTexel) {
            return std::nullopt;
        }
    }
    // The two corners each triangle has alone must be opposite, or the triangles overlap.
    int lone[2], lones = 0;
    for (int i = 0; i < 4; ++i) {
        if (uses[i] == 1 && lones < 2) lone[lones++] = i;
        // A count of 0 means that both triangles use the same three vertices.
        if (uses[i] != 1 && uses[i] != 2) return std::nullopt;
    }
    // With indices 0 1 2 2 1 3 the lone vertices are 0 and 3. If they lie at corners 0 and 3, 0 ^
    // 3 is 3 and the quad passes; at corners 0 and 1 the result is 1, and the triangles would
    // overlap.
    if (lones != 2 || (corner[lone[0]] ^ corner[lone[1]]) != 3) return std::nullopt;
    quad.uLeft = uAt[0];
    quad.uRight = uAt[1];
    quad.vTop = vAt[0];
    quad.vBottom = vAt[1];
    quad.color = v[0].color;
    putOnWholePixels(quad);
    return quad;
}

// Applies the same conditions as quadAsCopy from the other end: it looks for the vertex at each
// corner, then compares the triangles as sets of corners. A change to the conditions or tolerances
// of one has to be made in the other for their answers to stay alike.
std::optional<QuadCopy> quadAsCopyCornerByCorner(const SDL_Vertex* v, const int* indices) {
    for (int i = 0; i < 6; ++i) {
        if (indices[i] < 0 || indices[i] > 3) return std::nullopt;
    }
    for (int i = 0; i < 4; ++i) {
        // Must come before the searches for the smallest and largest position, which need values
        // that can be ordered; NaN cannot.
        if (!std::isfinite(v[i].position.x) || !std::isfinite(v[i].position.y)) return std::nullopt;
        if (!sameColor(v[i].color, v[0].color)) return std::nullopt;
    }
    const float xs[4] = {v[0].position.x, v[1].position.x, v[2].position.x, v[3].position.x};
    const float ys[4] = {v[0].position.y, v[1].position.y, v[2].position.y, v[3].position.y};
    QuadCopy quad;
    quad.x0 = *std::min_element(xs, xs + 4);
    quad.x1 = *std::max_element(xs, xs + 4);
    quad.y0 = *std::min_element(ys, ys + 4);
    quad.y1 = *std::max_element(ys, ys + 4);
    if (quad.x1 - quad.x0 < kEdge || quad.y1 - quad.y0 < kEdge) return std::nullopt;
    auto near = [](float a, float b) { return std::fabs(a - b) < kEdge; };
    // The one vertex lying at each corner of the rectangle, and the corner each vertex lies at.
    int vertexAt[4] = {-1, -1, -1, -1};
    int cornerOf[4] = {-1, -1, -1, -1};
    for (int corner = 0; corner < 4; ++corner) {
        const float cx = corner & kLeftRight ? quad.x1 : quad.x0;
        const float cy = corner & kTopBottom ? quad.y1 : quad.y0;
        const float otherX = corner & kLeftRight ? quad.x0 : quad.x1;
        const float otherY = corner & kTopBottom ? quad.y0 : quad.y1;
        for (int i = 0; i < 4; ++i) {
            const bool here =
                near(xs[i], cx) && !near(xs[i], otherX) && near(ys[i], cy) && !near(ys[i], otherY);
            if (!here) continue;
            if (vertexAt[corner] >= 0) return std::nullopt;
            vertexAt[corner] = i;
            cornerOf[i] = corner;
        }
        if (vertexAt[corner] < 0) return std::nullopt;
    }
    // Each triangle has three corners of the rectangle; the two share a diagonal and nothing
    // more, so that together they cover it once.
    int corners[2] = {0, 0};
    for (int t = 0; t < 2; ++t) {
        for (int k = 0; k < 3; ++k) {
            const int bit = 1 << cornerOf[indices[3 * t + k]];
            if (corners[t] & bit) return std::nullopt;
            corners[t] |= bit;
        }
    }
    // Triangles over corners 0 1 2 and 2 1 3 give the sets 7 and 14, which share 6, the other
    // diagonal. Two equal triangles share three corners and two that overlap share a side, so
    // neither matches a diagonal.
    const int shared = corners[0] & corners[1];
    const int mainDiagonal = (1 << 0) | (1 << 3), otherDiagonal = (1 << 1) | (1 << 2);
    if (shared != mainDiagonal && shared != otherDiagonal) return std::nullopt;
    // One texture coordinate along each side, from the earlier vertex on it that has a number.
    auto along = [&](int cornerA, int cornerB, bool u, float& out) {
        int first = vertexAt[cornerA], second = vertexAt[cornerB];
        // Vertex order decides whose value is kept when the two differ by less than the tolerance,
        // which gives the same number as the loop in quadAsCopy.
        if (first > second) std::swap(first, second);
        const float a = u ? v[first].tex_coord.x : v[first].tex_coord.y;
        const float b = u ? v[second].tex_coord.x : v[second].tex_coord.y;
        out = std::isnan(a) ? b : a;
        return std::isnan(a) || std::isnan(b) || std::fabs(a - b) <= kSameTexel;
    };
    const bool upright = along(0, kTopBottom, true, quad.uLeft) &&
                         along(kLeftRight, kLeftRight | kTopBottom, true, quad.uRight) &&
                         along(0, kLeftRight, false, quad.vTop) &&
                         along(kTopBottom, kLeftRight | kTopBottom, false, quad.vBottom);
    if (!upright) return std::nullopt;
    quad.color = v[0].color;
    putOnWholePixels(quad);
    return quad;
}

namespace {

// One axis of a quad copied from a texture: pixels d0..d1 show texels t0..t1 (reversed when
// flipped).
struct Span {
    float d0, d1, t0, t1;
    bool flip;

    // Cuts the span down to the whole texels that show between lo and hi. False when nothing
    // shows.
    bool keepVisible(float lo, float hi) {
        // Take pixels 10..30 showing texels 0..10, with lo at 15. Pixel 15 falls on texel 2.5,
        // which is widened to 2, and texel 2 starts at pixel 14. The span becomes 14..30 showing
        // 2..10, at the same scale as before. Hence it may begin before lo or end after hi by less
        // than one texel.
        if (d1 <= lo || d0 >= hi) return false;
        if (d0 >= lo && d1 <= hi) return true;
        // A span with d0 equal to d1 has returned by now, so the divisor is not zero.
        const float perPixel = (t1 - t0) / (d1 - d0);
        auto texelAt = [&](float p) {
            return flip ? t1 - (p - d0) * perPixel : t0 + (p - d0) * perPixel;
        };
        auto pixelAt = [&](float t) {
            return flip ? d0 + (t1 - t) / perPixel : d0 + (t - t0) / perPixel;
        };
        float ta = texelAt(std::max(d0, lo)), tb = texelAt(std::min(d1, hi));
        if (ta > tb) std::swap(ta, tb);
        // The limits matter when t0 or t1 is a fraction: rounding outwards would otherwise take in
        // texels beyond the quad's own.
        ta = std::max(t0, std::floor(ta));
        tb = std::min(t1, std::ceil(tb));
        float pa = pixelAt(ta), pb = pixelAt(tb);
        if (pa > pb) std::swap(pa, pb);
        d0 = pa;
        d1 = pb;
        t0 = ta;
        t1 = tb;
        return tb > ta;
    }
};

}  // namespace

CopiedTexels copiedTexels(const QuadCopy& quad, int width, int height, const SDL_FRect& visible) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    Span across{quad.x0, quad.x1, std::min(quad.uLeft, quad.uRight) * w,
                std::max(quad.uLeft, quad.uRight) * w, quad.uLeft > quad.uRight};
    Span down{quad.y0, quad.y1, std::min(quad.vTop, quad.vBottom) * h,
              std::max(quad.vTop, quad.vBottom) * h, quad.vTop > quad.vBottom};
    CopiedTexels copy;
    // Tested on the whole quad before it is cut: in an image 64 wide, u from 0.5 to 1.25 ends at
    // texel 80 and counts as outside, even if the visible part stays within 64.
    if (across.t0 < -kEdge || down.t0 < -kEdge || across.t1 > w + kEdge || down.t1 > h + kEdge) {
        copy.kind = CopiedTexels::Kind::OutsideImage;
        return copy;
    }
    if (!across.keepVisible(visible.x, visible.x + visible.w) ||
        !down.keepVisible(visible.y, visible.y + visible.h)) {
        return copy;
    }
    const int sx = static_cast<int>(std::lround(across.t0));
    const int sy = static_cast<int>(std::lround(down.t0));
    // The size comes from the two rounded ends, not from a rounded length: 2.4..5.6 becomes 2..6,
    // four texels, where rounding the length 3.2 would give three.
    copy.src = {sx, sy, static_cast<int>(std::lround(across.t1)) - sx,
                static_cast<int>(std::lround(down.t1)) - sy};
    // A stretch such as 3.1..3.4 rounds to nothing, and so does a quad with the same coordinate on
    // both sides.
    if (copy.src.w <= 0 || copy.src.h <= 0) return copy;
    copy.kind = CopiedTexels::Kind::Shown;
    // Keeps fractions of a pixel, and may reach a little past `visible`, as the cut is made at
    // whole texels.
    copy.dst = {across.d0, down.d0, across.d1 - across.d0, down.d1 - down.d0};
    copy.flipX = across.flip;
    copy.flipY = down.flip;
    return copy;
}

}  // namespace engine
