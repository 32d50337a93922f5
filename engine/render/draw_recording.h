// Draw calls kept instead of drawn: to find out whether a part of the scene draws exactly what it
// drew last time, and to draw it afterwards all the same.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/renderer.h"

namespace engine {

// Records every call, then replays them in order into a real renderer. Textures are told apart
// by id and version, so two recordings compare equal only when they would draw the very same
// pixels. Off-screen images drawn inside a recording are handed out as stand-ins that replay
// swaps for the real ones; a recording with any is never the same as another.
class DrawRecording : public Renderer {
  public:
    void clear();
    bool empty() const { return calls_.empty(); }
    bool sameAs(const DrawRecording& other) const;
    // The textures drawn must still be alive, as they are for a replay within the same visit.
    void replay(Renderer& into) const;

    void drawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount,
                       const int* indices, int indexCount, BlendMode blend) override;
    void pushClipRect(const Rect& worldRect) override;
    void popClipRect() override;
    void beginOffscreen(Vec2 origin, Size size) override;
    TexturePtr endOffscreen() override;
    void drawWarpedImage(const Texture* image, const Affine& world, Size size, int cellsX,
                         int cellsY, const std::vector<Vec2>& vertexOffsets, Color4B color,
                         BlendMode blend) override;

  private:
    enum class Kind { Triangles, PushClip, PopClip, BeginOffscreen, EndOffscreen, Warp };
    struct Call {
        Kind kind;
        const Texture* texture = nullptr;
        uint64_t textureId = 0, textureVersion = 0;
        BlendMode blend = BlendMode::Alpha;
        size_t firstVertex = 0, vertexCount = 0;  // into vertices_
        size_t firstIndex = 0, indexCount = 0;    // into indices_
        size_t firstOffset = 0, offsetCount = 0;  // into offsets_
        Rect rect;                                // a clip; an off-screen image's origin and size
        Affine world;
        int cellsX = 0, cellsY = 0;
        Color4B color;
        size_t standIn = 0;  // 1 + index into standIns_ for a drawn off-screen image
    };

    void noteTexture(Call& call, const Texture* texture) const;
    bool sameCall(const Call& a, const DrawRecording& other, const Call& b) const;

    std::vector<Call> calls_;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Vec2> offsets_;
    std::vector<TexturePtr> standIns_;
};

}  // namespace engine
