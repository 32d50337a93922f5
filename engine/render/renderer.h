// What nodes draw with: textured triangles in design points, clipping and off-screen targets.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math.h"
#include "engine/texture.h"

namespace engine {

struct Vertex {
    Vec2 position;  // world design points (origin bottom-left, y up)
    Vec2 uv;        // 0..1, v = 0 at the image's top row
    Color4B color;  // multiplies the texel; alpha 0..255
};

enum class BlendMode { Alpha, Additive };

// Drawing changes no state of the scene. A backend maps design points onto its pixels (the
// desktop window through the exact fit, a render target one to one).
class Renderer {
  public:
    virtual ~Renderer() = default;

    // `texture` may be null for untextured (flat colour) triangles.
    virtual void drawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount,
                               const int* indices, int indexCount, BlendMode blend) = 0;

    // Clip to a world rectangle, intersected with the clip already in force.
    virtual void pushClipRect(const Rect& worldRect) = 0;
    virtual void popClipRect() = 0;

    // Draw into an off-screen image of `size` design points whose lower-left is `origin` in
    // world points, until endOffscreen, which hands the image back as a texture.
    virtual void beginOffscreen(Vec2 origin, Size size) = 0;
    virtual TexturePtr endOffscreen() = 0;
    // Whether `image`, handed out by endOffscreen for the area (origin, size), still holds what
    // was drawn into it, at the size an image of that area would have now: a caller that would
    // draw the same again may use it instead. The default keeps nothing.
    virtual bool stillHolds(const Texture* image, Vec2 origin, Size size) const;

    // Draws `image`, a picture of the world box of the local rectangle (0, 0, size) under
    // `world` (an off-screen image taken of it), through a mesh of cellsX by cellsY cells whose
    // (cellsX+1) x (cellsY+1) vertices, row by row from the bottom, are displaced by
    // `vertexOffsets` in local points; each vertex shows the part of the image under its
    // undisplaced place. The default draws the mesh as triangles; a backend may draw a gentle
    // warp some cheaper way that looks the same.
    virtual void drawWarpedImage(const Texture* image, const Affine& world, Size size, int cellsX,
                                 int cellsY, const std::vector<Vec2>& vertexOffsets, Color4B color,
                                 BlendMode blend);
};

// Draws `texture` (or its sub-rectangle `texRect` in pixels, top-left origin) stretched over the
// local rectangle (0, 0, size) transformed by `world`.
void drawTexturedQuad(Renderer& renderer, const Texture* texture, const Affine& world, Size size,
                      const Rect& texRect, Color4B color, bool flipX = false, bool flipY = false,
                      BlendMode blend = BlendMode::Alpha);

}  // namespace engine
