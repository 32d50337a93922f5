// Triangles cut and kept apart so that SDL 2's software rasterizer draws them right.
#pragma once

#include <SDL.h>

#include <vector>

namespace engine {

// The draw's vertex at corner t (through `indices` when indexCount > 0, else the t-th vertex);
// null when the index is out of range.
inline const SDL_Vertex* drawCorner(const std::vector<SDL_Vertex>& vertices, int t,
                                    const int* indices, int indexCount) {
    const int k = indexCount > 0 ? indices[t] : t;
    return k >= 0 && static_cast<size_t>(k) < vertices.size() ? &vertices[static_cast<size_t>(k)]
                                                              : nullptr;
}

// SDL 2's software rasterizer interpolates texture coordinates in 32 bits: past about 2^29
// (twice a triangle's area in pixels times the texture's longer side) it reads far outside the
// texture. A draw with a triangle that large is cut on one grid of square tiles for the whole
// draw (so that neighbours are cut along the same lines), clipped to the target and a pixel
// beyond. And it turns two consecutive triangles that form an axis-aligned rectangle into a
// rectangle copy that ignores their texture coordinates: such a pair is kept apart by a
// triangle of no area off the target. Triangles of no area are left out.
class SafeTriangles {
  public:
    // Makes the draw's triangles (corners as drawCorner gives them) safe for a texture whose
    // longer side is `textureSide` texels on a target of `width` by `height` pixels. False,
    // with nothing made, when an index is out of range.
    bool make(const std::vector<SDL_Vertex>& vertices, const int* indices, int indexCount,
              float textureSide, float width, float height);
    // What make made, to be drawn as a list of triangles without indices.
    const std::vector<SDL_Vertex>& triangles() const { return triangles_; }

  private:
    void add(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c);
    void addTiled(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, float tile,
                  float width, float height);

    std::vector<SDL_Vertex> triangles_;  // reused from draw to draw
    std::vector<SDL_Vertex> clipped_[2];
};

}  // namespace engine
