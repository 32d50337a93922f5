// Shared drawing helpers for every renderer.
#include "engine/render/renderer.h"

namespace engine {

void drawTexturedQuad(Renderer& renderer, const Texture* texture, const Affine& world, Size size,
                      const Rect& texRect, Color4B color, bool flipX, bool flipY, BlendMode blend) {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (texture && texture->width() > 0 && texture->height() > 0) {
        u0 = texRect.minX() / texture->width();
        u1 = texRect.maxX() / texture->width();
        v0 = texRect.minY() / texture->height();
        v1 = texRect.maxY() / texture->height();
    }
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    // Local y points up while texture rows run down, so the top edge takes v0.
    const Vertex quad[4] = {
        {world.apply({0, 0}), {u0, v1}, color},
        {world.apply({size.width, 0}), {u1, v1}, color},
        {world.apply({size.width, size.height}), {u1, v0}, color},
        {world.apply({0, size.height}), {u0, v0}, color},
    };
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    renderer.drawTriangles(texture, quad, 4, kIndices, 6, blend);
}

}  // namespace engine
