// One-to-one copies of ARGB pixels straight into a frame in memory, as SDL's blitter makes them.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "engine/render/sdl/triangle_fill.h"

namespace engine {

// ARGB8888 words, `pitch` words from one row to the next.
struct PixelImage {
    const uint32_t* pixels = nullptr;
    int pitch = 0;
};

// Copies the texels `from` of `source` to `to` (the block's top-left) in `target`, cut to the
// target's clip; with `blend`, each texel is laid over by its alpha exactly as SDL 2's blitter
// blends a picture without tint (its 8-bit shifts, a see-through texel leaving the pixel, an
// opaque one replacing it). `from` must lie within the source.
//
// SDL's own blend takes each pixel apart on its own; here four at a time are tested and, when
// all are see-through or all opaque, skipped or copied at once (most of a sprite is one or the
// other). A plain copy is a memcpy a row.
void blitPixels(const PixelTarget& target, const PixelImage& source, const SDL_Rect& from,
                SDL_Point to, bool blend);

// The same blend one pixel at a time: what the lanes must match to the bit.
uint32_t blendPixelOver(uint32_t dst, uint32_t src);

}  // namespace engine
