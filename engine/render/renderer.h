// What nodes draw with: textured triangles in design points, clipping and off-screen targets.
#pragma once

#include <cstdint>
#include <memory>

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
};

// Draws `texture` (or its sub-rectangle `texRect` in pixels, top-left origin) stretched over the
// local rectangle (0, 0, size) transformed by `world`.
void drawTexturedQuad(Renderer& renderer, const Texture* texture, const Affine& world, Size size,
                      const Rect& texRect, Color4B color, bool flipX = false, bool flipY = false,
                      BlendMode blend = BlendMode::Alpha);

}  // namespace engine
