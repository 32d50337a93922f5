// Textured, tinted triangles filled straight into 32-bit ARGB pixels.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace engine {

// The pixels filled into: ARGB8888 words, `pitch` words from one row to the next.
struct PixelTarget {
    uint32_t* pixels = nullptr;
    int pitch = 0;
    // Only pixels inside this rectangle change (already within the target).
    int clipX = 0, clipY = 0, clipW = 0, clipH = 0;
};

// RGBA bytes, top row first; null pixels draw the vertex colours alone.
struct TexelSource {
    const uint8_t* rgba = nullptr;
    int width = 0, height = 0;
};

enum class FillBlend { Copy, Alpha, Additive };

// Fills the triangle a, b, c (pixel positions, texture coordinates 0..1, colours) the way SDL's
// renderer draws geometry: a pixel is covered when its centre is, each texel nearest to the
// coordinates there (clamped to the image) multiplied by the colour interpolated there, then
// copied, blended over (alpha) or added. Two triangles sharing an edge cover each of its
// pixels once, so an additive quad shows no seam. Degenerate triangles fill nothing.
//
// SDL 2's own software rasterizer blends through a generic per-pixel path several times slower,
// and reads outside the texture for large triangles; this one is for frames in memory.
//
// Where the machine has vector lanes (SSE2), runs of four pixels are blended at once.
void fillTriangle(const PixelTarget& target, const TexelSource& source, const SDL_Vertex& a,
                  const SDL_Vertex& b, const SDL_Vertex& c, FillBlend blend);

// The same fill one pixel at a time: what the lanes must match to the bit.
void fillTrianglePixelByPixel(const PixelTarget& target, const TexelSource& source,
                              const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c,
                              FillBlend blend);

}  // namespace engine
