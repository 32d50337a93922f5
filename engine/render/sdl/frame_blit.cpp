/*
 * Copies or blends a block of 32-bit pixels into a frame in memory, one row at a time. blitPixels
 * cuts the block to the target's clip and hands each remaining row to memcpy or to blendRow. Where
 * SSE2 is available, blendRow works on four pixels at once and leaves the rest of the row to
 * blendPixelOver. Which pixels fall into that rest depends on the clip, so both ways must give
 * identical bits or a sprite's colours would shift as it is cut. Nothing is kept between calls.
 */
#include "engine/render/sdl/frame_blit.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#define TOVANI_BLIT_LANES 1
#endif

namespace engine {

uint32_t blendPixelOver(uint32_t dst, uint32_t src) {
    const uint32_t a = src >> 24;
    // The shifts divide by 256, not 255, so both ends must return early: at alpha 0 a destination
    // of 200 would become 199, and at alpha 255 a source of 255 would become 254.
    if (a == 0) return dst;
    if (a == 255) return src;
    // Each channel: source times alpha plus destination times its complement, each shifted
    // down by 8 on its own; the source's alpha channel counts as 255.
    auto mix = [a](uint32_t s, uint32_t d) { return ((s * a) >> 8) + ((d * (255 - a)) >> 8); };
    const uint32_t r = mix((src >> 16) & 0xff, (dst >> 16) & 0xff);
    const uint32_t g = mix((src >> 8) & 0xff, (dst >> 8) & 0xff);
    const uint32_t b = mix(src & 0xff, dst & 0xff);
    // Alpha 128 over an opaque pixel gives 127 + 126 = 253. No channel's sum can pass 254, so none
    // spills into its neighbour when packed.
    const uint32_t alpha = ((a * 255) >> 8) + (((dst >> 24) * (255 - a)) >> 8);
    return (alpha << 24) | (r << 16) | (g << 8) | b;
}

namespace {

void blendRow(uint32_t* dst, const uint32_t* src, int n) {
    int i = 0;
#if TOVANI_BLIT_LANES
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xff000000u));
    const __m128i lanes255 = _mm_set1_epi16(255);
    // The source's own alpha channel is weighed by 255 (16-bit lane 3 of each pixel).
    const __m128i alphaLane = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i notAlphaLane = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i sa = _mm_and_si128(s, alphaMask);
        const __m128i clear = _mm_cmpeq_epi32(sa, zero);
        const __m128i solid = _mm_cmpeq_epi32(sa, alphaMask);
        // One bit per byte, so 0xffff means that all four pixels passed the test.
        const int clearBits = _mm_movemask_epi8(clear), solidBits = _mm_movemask_epi8(solid);
        if (clearBits == 0xffff) continue;
        if (solidBits == 0xffff) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);
            continue;
        }
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        // Each pixel's alpha spread over its four 16-bit lanes.
        const __m128i a32 = _mm_srli_epi32(s, 24);
        // Alpha 0x80 becomes 0x00800080; the shuffles below then double that pair to fill a
        // pixel's four lanes.
        const __m128i a16 = _mm_or_si128(a32, _mm_slli_epi32(a32, 16));
        const __m128i aLo = _mm_shuffle_epi32(a16, _MM_SHUFFLE(1, 1, 0, 0));
        const __m128i aHi = _mm_shuffle_epi32(a16, _MM_SHUFFLE(3, 3, 2, 2));
        auto mixHalf = [&](__m128i s16, __m128i d16, __m128i a) {
            const __m128i weight = _mm_or_si128(_mm_and_si128(a, notAlphaLane), alphaLane);
            // The largest product, 255 * 255 = 65025, fits 16 bits only as unsigned, so the shift
            // must be the logical one.
            const __m128i over = _mm_srli_epi16(_mm_mullo_epi16(s16, weight), 8);
            const __m128i under =
                _mm_srli_epi16(_mm_mullo_epi16(d16, _mm_sub_epi16(lanes255, a)), 8);
            return _mm_add_epi16(over, under);
        };
        const __m128i lo = mixHalf(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), aLo);
        const __m128i hi = mixHalf(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), aHi);
        __m128i out = _mm_packus_epi16(lo, hi);
        // In a mixed group, opaque and see-through pixels take the values blendPixelOver returns
        // early, since the weighed result is slightly too dark for them.
        out = _mm_or_si128(_mm_and_si128(solid, s), _mm_andnot_si128(solid, out));
        out = _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, out));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), out);
    }
#endif
    // With n = 10 the lanes handle pixels 0 to 7 and this loop 8 and 9; without SSE2 it does the
    // whole row.
    for (; i < n; ++i) dst[i] = blendPixelOver(dst[i], src[i]);
}

}  // namespace

void blitPixels(const PixelTarget& target, const PixelImage& source, const SDL_Rect& from,
                SDL_Point to, bool blend) {
    if (!target.pixels || !source.pixels) return;
    // Only the target's clip is applied here. A block 20 wide placed at x = -5 with the clip
    // starting at 0 and wide enough gives x0 = 0 and x1 = 15, and reading starts 5 texels into
    // `from`.
    const int x0 = std::max(to.x, target.clipX), y0 = std::max(to.y, target.clipY);
    const int x1 = std::min(to.x + from.w, target.clipX + target.clipW);
    const int y1 = std::min(to.y + from.h, target.clipY + target.clipH);
    if (x0 >= x1 || y0 >= y1) return;
    const int n = x1 - x0;
    for (int y = y0; y < y1; ++y) {
        uint32_t* dst = target.pixels + static_cast<ptrdiff_t>(y) * target.pitch + x0;
        const uint32_t* src = source.pixels +
                              static_cast<ptrdiff_t>(from.y + y - to.y) * source.pitch + from.x +
                              (x0 - to.x);
        if (blend) {
            blendRow(dst, src, n);
        } else {
            // memcpy requires that the source row and the target row do not overlap.
            std::memcpy(dst, src, static_cast<size_t>(n) * sizeof(uint32_t));
        }
    }
}

}  // namespace engine
