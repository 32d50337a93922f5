// A gentle warp of an image drawn one texel to one pixel, planned as shifted plain copies.
#pragma once

#include <SDL.h>

#include <optional>
#include <vector>

#include "engine/math.h"

namespace engine {

// One plain copy: the texels `src` of the image, put where they lie in it moved by `shift`
// pixels (x right, y down).
struct WarpPiece {
    SDL_Rect src{};
    SDL_Point shift{};
};

// The copies in the order they are drawn (row after row from the image's top); a later piece
// replaces what an earlier one left where they overlap.
struct WarpCopies {
    std::vector<WarpPiece> pieces;
    // How far a piece reaches past its texels' place at most, in pixels.
    int reach = 0;
    // The cells cut into `columns` by `rows` pieces and each one's shift, row by row from the
    // image's bottom, before runs are joined.
    int columns = 0, rows = 0;
    std::vector<SDL_Point> shifts;
};

// `offsets` are the mesh's (cells.x + 1) by (cells.y + 1) vertex offsets in design points, row
// by row from the image's bottom (local y up); `pixelsPerPoint` scales them onto the frame;
// `texels` is the image's size.
//
// Each cell is shifted by the mesh's offset at its centre. A cell is cut into up to four pieces a
// side where neighbouring cells shift apart by more than about two pixels, so that the steps do
// not show on a dense frame; each piece is grown by half the largest step between neighbouring
// pieces so that no crack opens between them, and a run of pieces in a row that shift alike is
// one copy. Filling the mesh's triangles costs many times more and looks the same at a few
// points of amplitude. Nullopt when a step reaches past a quarter of the smallest piece: the
// steps would show, and the mesh must draw it.
std::optional<WarpCopies> planWarpCopies(const std::vector<Vec2>& offsets, SDL_Point cells,
                                         Vec2 pixelsPerPoint, SDL_Point texels);
// The same into `plan`, whose memory is reused (a rippling backdrop is planned every frame);
// false when the mesh must draw it.
bool planWarpCopies(const std::vector<Vec2>& offsets, SDL_Point cells, Vec2 pixelsPerPoint,
                    SDL_Point texels, WarpCopies& plan);

// The same plan one piece per cut of a cell, none joined: what planWarpCopies must match
// pixel for pixel when its pieces are drawn in order.
std::optional<WarpCopies> planWarpCopiesPieceByPiece(const std::vector<Vec2>& offsets,
                                                     SDL_Point cells, Vec2 pixelsPerPoint,
                                                     SDL_Point texels);

}  // namespace engine
