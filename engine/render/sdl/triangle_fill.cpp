// Scanline filling: each row's covered run is worked out from the three edges once, and its
// pixels are sampled and blended without any further test.
#include "engine/render/sdl/triangle_fill.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#define TOVANI_FILL_LANES 1
#endif

namespace engine {
namespace {

// a * x + b * y + c, not negative on the inner side. The same two points given the other way
// round give exactly the negated values, so neighbouring triangles agree on their shared edge.
struct Edge {
    float a, b, c;
};

Edge edgeThrough(const SDL_FPoint& p, const SDL_FPoint& q) {
    return {p.y - q.y, q.x - p.x, q.y * p.x - q.x * p.y};
}

// An attribute over the triangle: value at (x, y) = at + x * dx + y * dy.
struct Plane {
    float at = 0, dx = 0, dy = 0;

    float operator()(float x, float y) const { return at + x * dx + y * dy; }
    bool finite() const { return std::isfinite(at) && std::isfinite(dx) && std::isfinite(dy); }
};

Plane planeOf(const SDL_FPoint& pa, const SDL_FPoint& pb, const SDL_FPoint& pc, float fa, float fb,
              float fc, float doubledArea) {
    Plane p;
    p.dx = ((fb - fa) * (pc.y - pa.y) - (fc - fa) * (pb.y - pa.y)) / doubledArea;
    p.dy = ((fc - fa) * (pb.x - pa.x) - (fb - fa) * (pc.x - pa.x)) / doubledArea;
    p.at = fa - pa.x * p.dx - pa.y * p.dy;
    return p;
}

// Far enough outside any frame to stand for "no bound", small enough to convert to int.
constexpr float kFarAway = 1 << 24;

int firstColumnFrom(float bound) {
    return static_cast<int>(std::ceil(std::clamp(bound - 0.5f, -kFarAway, kFarAway)));
}

constexpr uint32_t kLanes = 0x00ff00ffu;

// x * y / 255, rounded, for 8-bit x and y.
inline uint32_t scaled(uint32_t x, uint32_t y) {
    const uint32_t t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

// Two 16-bit lanes, each holding at most 255 * 255, divided by 255 (rounded) at once.
inline uint32_t divideLanes(uint32_t x) {
    x += 0x00800080u;
    return ((x + ((x >> 8) & kLanes)) >> 8) & kLanes;
}

inline uint32_t argbOf(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// The texel at (x, y) of RGBA bytes as an ARGB word.
inline uint32_t texelAt(const TexelSource& source, int x, int y) {
    const uint8_t* t = source.rgba + (static_cast<ptrdiff_t>(y) * source.width + x) * 4;
    return argbOf(t[0], t[1], t[2], t[3]);
}

inline uint32_t tinted(uint32_t s, uint32_t tint) {
    return argbOf(scaled((s >> 16) & 0xff, (tint >> 16) & 0xff),
                  scaled((s >> 8) & 0xff, (tint >> 8) & 0xff), scaled(s & 0xff, tint & 0xff),
                  scaled(s >> 24, tint >> 24));
}

// Writes the unpremultiplied ARGB colour s onto the pixel d.
template <FillBlend Blend>
inline void put(uint32_t& d, uint32_t s) {
    const uint32_t a = s >> 24;
    if constexpr (Blend == FillBlend::Copy) {
        d = s;
    } else if constexpr (Blend == FillBlend::Alpha) {
        if (a == 0) return;
        if (a == 255) {
            d = s;
            return;
        }
        const uint32_t keep = 255 - a;
        const uint32_t rb = divideLanes((s & kLanes) * a + (d & kLanes) * keep);
        // The alpha lane blends 255 over the frame's alpha: a + da * (255 - a) / 255.
        const uint32_t ag =
            divideLanes((((s >> 8) & 0xff) | 0x00ff0000u) * a + ((d >> 8) & kLanes) * keep);
        d = rb | (ag << 8);
    } else {
        if (a == 0) return;
        uint32_t rb = (d & kLanes) + divideLanes((s & kLanes) * a);
        rb = (rb | (((rb & 0x01000100u) >> 8) * 0xff)) & kLanes;  // each lane at most 255
        const uint32_t g = std::min(255u, ((d >> 8) & 0xff) + scaled((s >> 8) & 0xff, a));
        d = (d & 0xff000000u) | rb | (g << 8);
    }
}

struct Setup {
    Edge edges[3];
    Plane u, v;           // in texels
    Plane color[4];       // r, g, b, a, when the corners' colours differ
    uint32_t flat = ~0u;  // the one colour as ARGB, when they agree
    int y0 = 0, y1 = 0;   // rows, inclusive
};

// Texel coordinates step across a row in 16.16 fixed point.
constexpr float kFixed = 65536.0f;

int64_t toFixed(float texels) {
    return static_cast<int64_t>(std::clamp(texels, -kFarAway, kFarAway) * kFixed);
}

#if defined(TOVANI_FILL_LANES)

// Four pixels at a time in 16-bit lanes, with the very arithmetic of the pixel-by-pixel path:
// x * y / 255 rounded as (t + (t >> 8)) >> 8 with t = x * y + 128, which never leaves 16 bits
// for 8-bit x and y, and a blend whose two products add up to at most 255 * 255.
struct Lanes {
    __m128i zero = _mm_setzero_si128();
    __m128i half = _mm_set1_epi16(128);
    __m128i full = _mm_set1_epi16(255);
    // The alpha lane of each pixel (RGBA or BGRA order alike: alpha last).
    __m128i alphaLane = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    __m128i tint;  // R, G, B, A of the flat colour, twice

    explicit Lanes(uint32_t argb) {
        const auto r = static_cast<short>((argb >> 16) & 0xff);
        const auto g = static_cast<short>((argb >> 8) & 0xff);
        const auto b = static_cast<short>(argb & 0xff);
        const auto a = static_cast<short>(argb >> 24);
        tint = _mm_set_epi16(a, b, g, r, a, b, g, r);
    }

    __m128i divide(__m128i x) const {
        x = _mm_add_epi16(x, half);
        return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
    }
    // Each pixel's alpha in all four of its lanes.
    static __m128i alphaOf(__m128i x) {
        return _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, _MM_SHUFFLE(3, 3, 3, 3)),
                                   _MM_SHUFFLE(3, 3, 3, 3));
    }
    // R, G, B, A lanes to the frame's B, G, R, A.
    static __m128i toFrameOrder(__m128i x) {
        return _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, _MM_SHUFFLE(3, 0, 1, 2)),
                                   _MM_SHUFFLE(3, 0, 1, 2));
    }

    // Two source pixels (RGBA lanes) onto two frame pixels (BGRA lanes).
    template <FillBlend Blend, bool Tinted>
    __m128i blendTwo(__m128i texels, __m128i under) const {
        if constexpr (Tinted) texels = divide(_mm_mullo_epi16(texels, tint));
        texels = toFrameOrder(texels);
        if constexpr (Blend == FillBlend::Copy) {
            return texels;
        } else if constexpr (Blend == FillBlend::Alpha) {
            const __m128i a = alphaOf(texels);
            // The alpha lane blends 255 over the frame's alpha.
            const __m128i over =
                _mm_or_si128(_mm_andnot_si128(alphaLane, texels), _mm_and_si128(alphaLane, full));
            return divide(_mm_add_epi16(_mm_mullo_epi16(over, a),
                                        _mm_mullo_epi16(under, _mm_sub_epi16(full, a))));
        } else {
            // The frame's alpha stays; packing stops each added lane at 255.
            const __m128i added =
                _mm_andnot_si128(alphaLane, divide(_mm_mullo_epi16(texels, alphaOf(texels))));
            return _mm_add_epi16(under, added);
        }
    }

    template <FillBlend Blend, bool Tinted>
    void blendFour(uint32_t* d, __m128i texels) const {
        const __m128i under = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
        const __m128i low = blendTwo<Blend, Tinted>(_mm_unpacklo_epi8(texels, zero),
                                                    _mm_unpacklo_epi8(under, zero));
        const __m128i high = blendTwo<Blend, Tinted>(_mm_unpackhi_epi8(texels, zero),
                                                     _mm_unpackhi_epi8(under, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_packus_epi16(low, high));
    }
};

inline bool withinImage(int64_t first, int64_t last, int64_t limit) {
    return first >= 0 && last >= 0 && first < limit && last < limit;
}

#endif

template <FillBlend Blend, bool Textured, bool Smooth, bool Tinted, bool Vector>
void fillRows(const PixelTarget& target, const TexelSource& source, const Setup& s) {
    const int lastU = source.width - 1, lastV = source.height - 1;
    const int64_t stepU = toFixed(s.u.dx), stepV = toFixed(s.v.dx);
    for (int y = s.y0; y <= s.y1; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        int from = target.clipX, to = target.clipX + target.clipW;
        bool covered = true;
        for (const Edge& e : s.edges) {
            const float rest = e.b * py + e.c;
            if (e.a > 0) {
                from = std::max(from, firstColumnFrom(-rest / e.a));
            } else if (e.a < 0) {
                to = std::min(to, firstColumnFrom(-rest / e.a));
            } else if (rest < 0 || (rest == 0 && e.b < 0)) {
                covered = false;
            }
        }
        if (!covered || from >= to) continue;
        uint32_t* row = target.pixels + static_cast<ptrdiff_t>(y) * target.pitch;
#if defined(TOVANI_FILL_LANES)
        if constexpr (Vector) {
            // The next row's pixels are asked for now, so that they are in the cache when it
            // is blended: a frame is far larger than the cache, and its rows lie far apart.
            if (y < s.y1) {
                const char* next = reinterpret_cast<const char*>(row + target.pitch);
                for (int at = from * 4; at < to * 4; at += 64) _mm_prefetch(next + at, _MM_HINT_T0);
            }
        }
#endif
        const float first = static_cast<float>(from) + 0.5f;
        int64_t u = toFixed(s.u(first, py)), v = toFixed(s.v(first, py));
        int x = from;
#if defined(TOVANI_FILL_LANES)
        if constexpr (Vector && Textured && !Smooth) {
            // Runs of four whose texels all lie inside the image need no clamping.
            const Lanes lanes(s.flat);
            const int64_t limitU = static_cast<int64_t>(source.width) << 16;
            const int64_t limitV = static_cast<int64_t>(source.height) << 16;
            for (; x + 4 <= to; x += 4, u += 4 * stepU, v += 4 * stepV) {
                if (!withinImage(u, u + 3 * stepU, limitU) ||
                    !withinImage(v, v + 3 * stepV, limitV)) {
                    break;
                }
                uint32_t texels[4];
                for (int k = 0; k < 4; ++k) {
                    const int64_t tu = (u + k * stepU) >> 16, tv = (v + k * stepV) >> 16;
                    std::memcpy(&texels[k], source.rgba + (tv * source.width + tu) * 4, 4);
                }
                const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texels));
                if constexpr (Blend != FillBlend::Copy) {
                    // Most of a soft particle's square is see-through.
                    if ((texels[0] | texels[1] | texels[2] | texels[3]) < 0x01000000u) continue;
                }
                lanes.blendFour<Blend, Tinted>(row + x, four);
            }
        }
#endif
        for (; x < to; ++x, u += stepU, v += stepV) {
            uint32_t c = s.flat;
            if constexpr (Smooth) {
                const float px = static_cast<float>(x) + 0.5f;
                auto at = [&](const Plane& p) {
                    return static_cast<uint32_t>(std::clamp(p(px, py), 0.0f, 255.0f));
                };
                c = argbOf(at(s.color[0]), at(s.color[1]), at(s.color[2]), at(s.color[3]));
            }
            if constexpr (Textured) {
                const int tx = static_cast<int>(std::clamp<int64_t>(u >> 16, 0, lastU));
                const int ty = static_cast<int>(std::clamp<int64_t>(v >> 16, 0, lastV));
                const uint32_t texel = texelAt(source, tx, ty);
                // Most of a soft particle's square is see-through.
                if (Blend != FillBlend::Copy && texel < 0x01000000u) continue;
                c = Tinted ? tinted(texel, c) : texel;
            }
            put<Blend>(row[x], c);
        }
    }
}

template <FillBlend Blend, bool Vector>
void fillWith(const PixelTarget& target, const TexelSource& source, const Setup& s, bool smooth) {
    if (!source.rgba) {
        if (smooth) return fillRows<Blend, false, true, false, false>(target, source, s);
        return fillRows<Blend, false, false, false, false>(target, source, s);
    }
    if (smooth) return fillRows<Blend, true, true, true, false>(target, source, s);
    if (s.flat != 0xffffffffu) return fillRows<Blend, true, false, true, Vector>(target, source, s);
    fillRows<Blend, true, false, false, Vector>(target, source, s);
}

bool sameColor(const SDL_Color& a, const SDL_Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

template <bool Vector>
void fill(const PixelTarget& target, const TexelSource& source, const SDL_Vertex& a,
          const SDL_Vertex& b, const SDL_Vertex& c, FillBlend blend) {
    if (!target.pixels || target.clipW <= 0 || target.clipH <= 0) return;
    if (source.rgba && (source.width <= 0 || source.height <= 0)) return;
    const SDL_Vertex* p = &a;
    const SDL_Vertex* q = &b;
    const SDL_Vertex* r = &c;
    float area = (q->position.x - p->position.x) * (r->position.y - p->position.y) -
                 (q->position.y - p->position.y) * (r->position.x - p->position.x);
    if (!(std::fabs(area) >= 1e-4f) || !std::isfinite(area)) return;
    if (area < 0) {
        std::swap(q, r);
        area = -area;
    }

    Setup s;
    s.edges[0] = edgeThrough(p->position, q->position);
    s.edges[1] = edgeThrough(q->position, r->position);
    s.edges[2] = edgeThrough(r->position, p->position);
    const float w = static_cast<float>(source.width), h = static_cast<float>(source.height);
    s.u = planeOf(p->position, q->position, r->position, p->tex_coord.x * w, q->tex_coord.x * w,
                  r->tex_coord.x * w, area);
    s.v = planeOf(p->position, q->position, r->position, p->tex_coord.y * h, q->tex_coord.y * h,
                  r->tex_coord.y * h, area);
    if (source.rgba && (!s.u.finite() || !s.v.finite())) return;
    const bool smooth = !sameColor(p->color, q->color) || !sameColor(p->color, r->color);
    if (smooth) {
        auto channelPlane = [&](Uint8 SDL_Color::*field) {
            return planeOf(p->position, q->position, r->position, p->color.*field, q->color.*field,
                           r->color.*field, area);
        };
        s.color[0] = channelPlane(&SDL_Color::r);
        s.color[1] = channelPlane(&SDL_Color::g);
        s.color[2] = channelPlane(&SDL_Color::b);
        s.color[3] = channelPlane(&SDL_Color::a);
    } else {
        s.flat = argbOf(p->color.r, p->color.g, p->color.b, p->color.a);
    }

    const float top = std::min({p->position.y, q->position.y, r->position.y});
    const float bottom = std::max({p->position.y, q->position.y, r->position.y});
    s.y0 = std::max(target.clipY, firstColumnFrom(top));
    s.y1 = std::min(target.clipY + target.clipH, firstColumnFrom(bottom)) - 1;
    if (s.y0 > s.y1) return;

    switch (blend) {
        case FillBlend::Copy:
            return fillWith<FillBlend::Copy, Vector>(target, source, s, smooth);
        case FillBlend::Alpha:
            return fillWith<FillBlend::Alpha, Vector>(target, source, s, smooth);
        case FillBlend::Additive:
            return fillWith<FillBlend::Additive, Vector>(target, source, s, smooth);
    }
}

}  // namespace

void fillTriangle(const PixelTarget& target, const TexelSource& source, const SDL_Vertex& a,
                  const SDL_Vertex& b, const SDL_Vertex& c, FillBlend blend) {
    fill<true>(target, source, a, b, c, blend);
}

void fillTrianglePixelByPixel(const PixelTarget& target, const TexelSource& source,
                              const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c,
                              FillBlend blend) {
    fill<false>(target, source, a, b, c, blend);
}

}  // namespace engine
