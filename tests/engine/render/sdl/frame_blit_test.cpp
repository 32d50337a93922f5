// One-to-one copies straight into a frame in memory: SDL's blitter's very pixels, clips kept.
#include "engine/render/sdl/frame_blit.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/random.h"

namespace engine {
namespace {

// Pixels in an SDL surface of their own, so that SDL's blitter can draw the same.
struct Image {
    Image(int w, int h) : width(w), height(h), words(static_cast<size_t>(w) * h) {}
    // The surface borrows the words rather than copying them: the Image must outlive it, and
    // freeing it leaves the pixels in place. The caller frees it, and gets null if SDL fails.
    SDL_Surface* surface() {
        return SDL_CreateRGBSurfaceWithFormatFrom(words.data(), width, height, 32, width * 4,
                                                  SDL_PIXELFORMAT_ARGB8888);
    }
    // The row length is given in pixels here, whereas the SDL surface above takes it in bytes,
    // four to a pixel.
    PixelTarget target(SDL_Rect clip) {
        return {words.data(), width, clip.x, clip.y, clip.w, clip.h};
    }
    PixelImage image() const { return {words.data(), width}; }

    int width, height;
    std::vector<uint32_t> words;
};

// Texels of every alpha, with many wholly see-through and wholly opaque runs among them, as a
// sprite has.
void scatter(Image& image, Random& random, bool picture) {
    for (uint32_t& w : image.words) {
        // For a picture, kinds 0 and 1 force the alpha to 0 and 255 and the other kinds leave it
        // to chance. Without `picture` every alpha is random.
        const int kind = random.uniformInt(0, 3);
        const uint32_t a = !picture ? static_cast<uint32_t>(random.uniformInt(0, 255))
                           : kind == 0 || kind == 1
                               ? (kind == 0 ? 0u : 255u)
                               : static_cast<uint32_t>(random.uniformInt(0, 255));
        w = (a << 24) | (static_cast<uint32_t>(random.uniformInt(0, 255)) << 16) |
            (static_cast<uint32_t>(random.uniformInt(0, 255)) << 8) |
            static_cast<uint32_t>(random.uniformInt(0, 255));
    }
}

// `from` is in texels of the source, `to` and `clip` in pixels of the frame. The target needs no
// size, as one texel fills one pixel.
struct Blit {
    const char* name;
    SDL_Rect from;
    SDL_Point to;
    SDL_Rect clip;
};

// At 30,30 the 37 by 23 picture would reach 67,53, but the clip {3, 5, 50, 40} ends at 53,45, so
// 23 by 15 pixels remain. At -9,-4 the first texel to show is 9,4. In the last case the picture
// ends at 39,25, before the clip begins at 45,30.
constexpr Blit kBlits[] = {
    {"whole, in place", {0, 0, 37, 23}, {0, 0}, {0, 0, 64, 48}},
    {"a part, moved", {5, 3, 29, 17}, {11, 20}, {0, 0, 64, 48}},
    {"one column", {9, 0, 1, 23}, {40, 7}, {0, 0, 64, 48}},
    {"over the clip's edges", {0, 0, 37, 23}, {30, 30}, {3, 5, 50, 40}},
    {"half outside the frame", {0, 0, 37, 23}, {-9, -4}, {0, 0, 64, 48}},
    {"wholly clipped away", {0, 0, 37, 23}, {2, 2}, {45, 30, 10, 10}},
};

TEST(FrameBlit, BlendsAndCopiesEveryPixelAsSdlsBlitter) {
    Random random(7);
    for (const bool blend : {true, false}) {
        for (const Blit& b : kBlits) {
            SCOPED_TRACE(testing::Message() << b.name << (blend ? ", blended" : ", copied"));
            Image source(37, 23), ours(64, 48);
            scatter(source, random, true);
            scatter(ours, random, false);
            // Taken before our blit, so that both blitters start from the same frame.
            Image sdls = ours;
            blitPixels(ours.target(b.clip), source.image(), b.from, b.to, blend);

            SDL_Surface* from = source.surface();
            SDL_Surface* into = sdls.surface();
            ASSERT_TRUE(from && into);
            SDL_SetSurfaceBlendMode(from, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            SDL_SetClipRect(into, &b.clip);
            // SDL writes the clipped rectangle back into the destination it is given, so it gets
            // copies and the constant table stays as it is.
            SDL_Rect fromRect = b.from, at{b.to.x, b.to.y, b.from.w, b.from.h};
            SDL_BlitSurface(from, &fromRect, into, &at);
            SDL_FreeSurface(from);
            SDL_FreeSurface(into);

            size_t unlike = 0;
            // The whole frame is compared, not just the clip, so a pixel written outside the clip
            // counts as well.
            for (size_t k = 0; k < ours.words.size(); ++k) unlike += ours.words[k] != sdls.words[k];
            EXPECT_EQ(unlike, 0u);
        }
    }
}

TEST(FrameBlit, EveryAlphaOverEveryShadeBlendsAsOnePixelAtATime) {
    // Four texels a row, so that the lanes see every mix of see-through, opaque and between.
    Image source(256, 4), ours(256, 4);
    Random random(11);
    scatter(ours, random, false);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 256; ++x) {
            // Row 0 runs through the alphas in order; the rows below step by 4, 5 and 6 and wrap
            // round, so neighbours mix differently. At x = 100 in row 1 the alpha is 400 % 256 =
            // 144.
            const uint32_t a = static_cast<uint32_t>(y == 0 ? x : (x * (y + 3)) % 256);
            source.words[static_cast<size_t>(y * 256 + x)] =
                (a << 24) | (static_cast<uint32_t>(255 - x) << 16) |
                (static_cast<uint32_t>(x) << 8) | static_cast<uint32_t>((x * 5) % 256);
        }
    }
    std::vector<uint32_t> expected = ours.words;
    for (size_t k = 0; k < expected.size(); ++k) {
        // Each expected word is still the untouched backdrop when it is read, since the copy was
        // made before blitPixels changes `ours`.
        expected[k] = blendPixelOver(expected[k], source.words[k]);
    }
    blitPixels(ours.target({0, 0, 256, 4}), source.image(), {0, 0, 256, 4}, {0, 0}, true);
    EXPECT_TRUE(ours.words == expected);
}

}  // namespace
}  // namespace engine
