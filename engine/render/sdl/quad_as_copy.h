// Two triangles that are one upright rectangle of a texture, told apart so that they are copied.
#pragma once

#include <SDL.h>

#include <optional>

namespace engine {

// A quad drawn as a copy: the pixels it covers and the texture coordinates at its edges.
struct QuadCopy {
    // The pixels covered, x0 < x1 and y0 < y1. An edge within a hair of a whole pixel is put on
    // it: SDL truncates a copy's rectangle, and an edge a hair short would lose that pixel's
    // column and stretch the image over one pixel fewer.
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Texture coordinates (0..1) at each edge: uLeft > uRight when mirrored, vTop > vBottom when
    // upside down.
    float uLeft = 0, uRight = 0, vTop = 0, vBottom = 0;
    SDL_Color color{};  // every corner's
};

// `vertices` are four corners in pixels and `indices` six: two triangles. Their copy when they
// cover an upright rectangle once (no corner missing, repeated or off a corner), each side of it
// at one texture coordinate (no turn, no skew), all in one colour; nullopt otherwise. A corner
// whose coordinate is not a number takes the other corner's on that side.
std::optional<QuadCopy> quadAsCopy(const SDL_Vertex* vertices, const int* indices);

// The same answer found corner by corner of the rectangle: what quadAsCopy must agree with.
std::optional<QuadCopy> quadAsCopyCornerByCorner(const SDL_Vertex* vertices, const int* indices);

// What of a `width` by `height` texture a quad's copy shows within `visible` (pixels).
struct CopiedTexels {
    enum class Kind {
        OutsideImage,  // its coordinates reach past the image: the triangles' edge rule applies
        Hidden,        // nothing shows (off the visible box, or less than a texel)
        Shown
    } kind = Kind::Hidden;
    // Cut down to the whole texels that show: SDL's software renderer scales the whole source
    // before it clips, so a background reaching far past the frame would otherwise cost several
    // times its visible part.
    SDL_Rect src{};
    SDL_FRect dst{};
    bool flipX = false, flipY = false;
};
CopiedTexels copiedTexels(const QuadCopy& quad, int width, int height, const SDL_FRect& visible);

}  // namespace engine
