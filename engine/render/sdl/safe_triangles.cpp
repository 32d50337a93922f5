// Triangles tiled, clipped and kept apart for SDL 2's software rasterizer.
#include "engine/render/sdl/safe_triangles.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Twice the signed area, in square pixels.
float doubledArea(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
    return (b.position.x - a.position.x) * (c.position.y - a.position.y) -
           (c.position.x - a.position.x) * (b.position.y - a.position.y);
}

SDL_Vertex lerp(const SDL_Vertex& a, const SDL_Vertex& b, float t) {
    auto mix = [t](float x, float y) { return x + (y - x) * t; };
    auto mixByte = [t](Uint8 x, Uint8 y) {
        return static_cast<Uint8>(std::lround(x + (static_cast<float>(y) - x) * t));
    };
    return {{mix(a.position.x, b.position.x), mix(a.position.y, b.position.y)},
            {mixByte(a.color.r, b.color.r), mixByte(a.color.g, b.color.g),
             mixByte(a.color.b, b.color.b), mixByte(a.color.a, b.color.a)},
            {mix(a.tex_coord.x, b.tex_coord.x), mix(a.tex_coord.y, b.tex_coord.y)}};
}

// Keeps the part of `in` on the inner side of one edge of the clip box.
void clipPolygon(const std::vector<SDL_Vertex>& in, std::vector<SDL_Vertex>& out, int edge,
                 float bound) {
    out.clear();
    auto inside = [edge, bound](const SDL_Vertex& v) {
        switch (edge) {
            case 0:
                return v.position.x >= bound;
            case 1:
                return v.position.x <= bound;
            case 2:
                return v.position.y >= bound;
            default:
                return v.position.y <= bound;
        }
    };
    // Cut from the same end whichever triangle the edge belongs to, so that two triangles
    // sharing an edge are cut at bit-identical points and no crack opens between them.
    auto crossing = [edge, bound](const SDL_Vertex& p, const SDL_Vertex& q) {
        const bool swap = p.position.x > q.position.x ||
                          (p.position.x == q.position.x && p.position.y > q.position.y);
        const SDL_Vertex& a = swap ? q : p;
        const SDL_Vertex& b = swap ? p : q;
        const float from = edge < 2 ? a.position.x : a.position.y;
        const float to = edge < 2 ? b.position.x : b.position.y;
        SDL_Vertex cut = lerp(a, b, (bound - from) / (to - from));
        // Exactly on the line: SDL truncates positions, and 127.99998 would leave row 127
        // to neither tile.
        (edge < 2 ? cut.position.x : cut.position.y) = bound;
        return cut;
    };
    for (size_t i = 0; i < in.size(); ++i) {
        const SDL_Vertex& a = in[i];
        const SDL_Vertex& b = in[(i + 1) % in.size()];
        const bool ia = inside(a), ib = inside(b);
        if (ia) out.push_back(a);
        if (ia != ib) out.push_back(crossing(a, b));
    }
}

// SDL 2's software rasterizer interpolates texture coordinates in 32 bits: past about 2^29
// (twice a triangle's area in pixels times the texture's longer side) it reads far outside
// the texture. Triangles are kept well below.
constexpr float kMaxAreaTimesSide = static_cast<float>(1 << 27);

// The side of the square tiles big triangles are cut into for a texture of `side` texels.
float tileFor(float side) {
    float tile = 1024;
    while (tile > 16 && 2 * tile * tile * std::max(side, 256.0f) > kMaxAreaTimesSide) tile /= 2;
    return tile;
}

bool samePoint(const SDL_FPoint& a, const SDL_FPoint& b) {
    return a.x == b.x && a.y == b.y;
}

// Whether two triangles together are an axis-aligned rectangle: SDL's software renderer
// turns such a pair into a rectangle copy that ignores their texture coordinates.
bool formRectangle(const SDL_Vertex* p, const SDL_Vertex* t) {
    SDL_FPoint corners[6];
    int n = 0;
    for (const SDL_Vertex* tri : {p, t}) {
        for (int i = 0; i < 3; ++i) {
            bool known = false;
            for (int k = 0; k < n; ++k) known = known || samePoint(corners[k], tri[i].position);
            if (!known) corners[n++] = tri[i].position;
        }
    }
    if (n != 4) return false;
    float xs[2] = {corners[0].x, corners[0].x}, ys[2] = {corners[0].y, corners[0].y};
    for (int k = 0; k < 4; ++k) {
        if (corners[k].x != xs[0] && corners[k].x != xs[1]) {
            if (xs[0] != xs[1]) return false;
            xs[1] = corners[k].x;
        }
        if (corners[k].y != ys[0] && corners[k].y != ys[1]) {
            if (ys[0] != ys[1]) return false;
            ys[1] = corners[k].y;
        }
    }
    return xs[0] != xs[1] && ys[0] != ys[1];
}

}  // namespace

bool SafeTriangles::make(const std::vector<SDL_Vertex>& vertices, const int* indices,
                         int indexCount, float textureSide, float width, float height) {
    triangles_.clear();
    const int count = indexCount > 0 ? indexCount : static_cast<int>(vertices.size());
    auto corner = [&](int t) { return drawCorner(vertices, t, indices, indexCount); };
    // One triangle too large for SDL's arithmetic puts the whole draw on the tile grid.
    bool tiled = false;
    for (int t = 0; t + 2 < count; t += 3) {
        const SDL_Vertex *a = corner(t), *b = corner(t + 1), *c = corner(t + 2);
        if (!a || !b || !c) return false;
        tiled = tiled || std::fabs(doubledArea(*a, *b, *c)) * std::max(textureSide, 256.0f) >
                             kMaxAreaTimesSide;
    }
    const float tile = tileFor(textureSide);
    for (int t = 0; t + 2 < count; t += 3) {
        const SDL_Vertex &a = *corner(t), &b = *corner(t + 1), &c = *corner(t + 2);
        if (tiled) {
            addTiled(a, b, c, tile, width, height);
        } else {
            add(a, b, c);
        }
    }
    return true;
}

void SafeTriangles::add(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
    if (std::fabs(doubledArea(a, b, c)) < 1e-4f) return;
    const size_t n = triangles_.size();
    const SDL_Vertex next[3] = {a, b, c};
    if (n >= 3 && formRectangle(&triangles_[n - 3], next)) {
        // A triangle of no area in between, off the target, keeps the two apart.
        const SDL_Vertex apart{{-16, -16}, {0, 0, 0, 0}, {0, 0}};
        triangles_.insert(triangles_.end(), {apart, apart, apart});
    }
    triangles_.insert(triangles_.end(), {a, b, c});
}

void SafeTriangles::addTiled(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c,
                             float tile, float width, float height) {
    // The tiles lie on one grid for the whole draw, so neighbours are cut along the same lines.
    const float minX = std::max(-1.0f, std::min({a.position.x, b.position.x, c.position.x}));
    const float maxX = std::min(width + 1, std::max({a.position.x, b.position.x, c.position.x}));
    const float minY = std::max(-1.0f, std::min({a.position.y, b.position.y, c.position.y}));
    const float maxY = std::min(height + 1, std::max({a.position.y, b.position.y, c.position.y}));
    if (minX >= maxX || minY >= maxY) return;
    for (float ty = std::floor(minY / tile) * tile; ty < maxY; ty += tile) {
        for (float tx = std::floor(minX / tile) * tile; tx < maxX; tx += tile) {
            const float bounds[4] = {std::max(tx, -1.0f), std::min(tx + tile, width + 1),
                                     std::max(ty, -1.0f), std::min(ty + tile, height + 1)};
            clipped_[0] = {a, b, c};
            int from = 0;
            for (int edge = 0; edge < 4 && clipped_[from].size() >= 3; ++edge) {
                clipPolygon(clipped_[from], clipped_[1 - from], edge, bounds[edge]);
                from = 1 - from;
            }
            const std::vector<SDL_Vertex>& poly = clipped_[from];
            for (size_t j = 2; j < poly.size(); ++j) add(poly[0], poly[j - 1], poly[j]);
        }
    }
}

}  // namespace engine
