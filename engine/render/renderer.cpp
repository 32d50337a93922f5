// Shared drawing helpers for every renderer.
#include "engine/render/renderer.h"

#include "engine/log.h"

namespace engine {

// Without a texture, or with one of no size, `texRect` is ignored and the coordinates stay 0..1,
// so nothing is divided by zero.
void drawTexturedQuad(Renderer& renderer, const Texture* texture, const Affine& world, Size size,
                      const Rect& texRect, Color4B color, bool flipX, bool flipY, BlendMode blend) {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (texture && texture->width() > 0 && texture->height() > 0) {
        // A `texRect` from x = 16 to 48 in a texture 64 pixels wide gives u0 = 0.25 and u1 = 0.75.
        u0 = texRect.minX() / texture->width();
        u1 = texRect.maxX() / texture->width();
        v0 = texRect.minY() / texture->height();
        v1 = texRect.maxY() / texture->height();
    }
    // Mirroring swaps texture coordinates only; the corners keep their places and their order.
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    // Local y points up while texture rows run down, so the top edge takes v0.
    const Vertex quad[4] = {
        {world.apply({0, 0}), {u0, v1}, color},
        {world.apply({size.width, 0}), {u1, v1}, color},
        {world.apply({size.width, size.height}), {u1, v0}, color},
        {world.apply({0, size.height}), {u0, v0}, color},
    };
    // The triangles share the diagonal 0-2, leaving corners 1 and 3 to one triangle each.
    // SdlRenderer::drawAsRect needs such opposite lone corners to draw the pair as a rectangle.
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    renderer.drawTriangles(texture, quad, 4, kIndices, 6, blend);
}

bool Renderer::stillHolds(const Texture*, Vec2, Size) const {
    return false;
}

void Renderer::drawWarpedImage(const Texture* image, const Affine& world, Size size, int cellsX,
                               int cellsY, const std::vector<Vec2>& vertexOffsets, Color4B color,
                               BlendMode blend) {
    // Positive cell counts keep the divisions below off zero, and the size check keeps the offset
    // lookups in range: 4x3 cells need 5 * 4 = 20 offsets.
    if (cellsX <= 0 || cellsY <= 0 ||
        vertexOffsets.size() != static_cast<size_t>(cellsX + 1) * static_cast<size_t>(cellsY + 1)) {
        log("renderer: a warp of %dx%d cells has %zu vertex offsets; drawn flat", cellsX, cellsY,
            vertexOffsets.size());
        const float w = image ? static_cast<float>(image->width()) : 0;
        const float h = image ? static_cast<float>(image->height()) : 0;
        drawTexturedQuad(*this, image, world, size, {0, 0, w, h}, color, false, false, blend);
        return;
    }
    // The image shows this whole box, so texture coordinates are measured across it and not across
    // the local rectangle; the two differ once `world` rotates or skews.
    const Rect area = world.applyToRect({0, 0, size.width, size.height});
    if (area.size.width <= 0 || area.size.height <= 0) return;
    const int columns = cellsX + 1;
    std::vector<Vertex> vertices;
    vertices.reserve(vertexOffsets.size());
    for (int j = 0; j <= cellsY; ++j) {
        for (int i = 0; i <= cellsX; ++i) {
            const Vec2 local{size.width * static_cast<float>(i) / static_cast<float>(cellsX),
                             size.height * static_cast<float>(j) / static_cast<float>(cellsY)};
            const Vec2 rest = world.apply(local);
            // World y runs up and v runs down: in a box 200 high, a vertex resting 50 above the
            // bottom gets v = 0.75.
            const Vec2 uv{(rest.x - area.minX()) / area.size.width,
                          1.0f - (rest.y - area.minY()) / area.size.height};
            // Only the position takes the offset; the coordinate stays that of the resting place,
            // which is what bends the picture.
            vertices.push_back(
                {world.apply(local + vertexOffsets[static_cast<size_t>(j * columns + i)]), uv,
                 color});
        }
    }
    std::vector<int> indices;
    indices.reserve(static_cast<size_t>(cellsX) * static_cast<size_t>(cellsY) * 6);
    for (int j = 0; j < cellsY; ++j) {
        for (int i = 0; i < cellsX; ++i) {
            // Corners run lower left, lower right, upper right, upper left. With 4 cells across (5
            // columns), cell i = 1, j = 2 has a = 11, b = 12, c = 17, d = 16.
            const int a = j * columns + i, b = a + 1, c = a + columns + 1, d = a + columns;
            indices.insert(indices.end(), {a, b, c, a, c, d});
        }
    }
    drawTriangles(image, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                  static_cast<int>(indices.size()), blend);
}

}  // namespace engine
