// A renderer for tests that records what nodes draw; off-screen passes return a 1x1 texture.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/render/renderer.h"

namespace engine::testing {

// Copies the data of each drawTriangles call into batches, so a test can inspect the draws after
// the caller's buffers are gone. A batch is stamped with the number of off-screen passes and clip
// rectangles open at that moment. Passes nest through a stack of indices that endOffscreen pops,
// while clip rectangles only move a counter. clear() resets everything, so one recorder can serve
// several drawings.
class RecordingRenderer : public Renderer {
  public:
    struct Batch {
        const Texture* texture = nullptr;
        std::vector<Vertex> vertices;
        std::vector<int> indices;
        BlendMode blend = BlendMode::Alpha;
        int offscreenDepth = 0;  // how many off-screen passes were open when it was drawn
        int clipDepth = 0;

        // The centre of the vertices (a quad's centre).
        Vec2 centre() const {
            Vec2 sum;
            for (const Vertex& v : vertices) sum += v.position;
            // With no vertices the untouched sum is returned, which avoids a division by zero.
            return vertices.empty() ? sum : sum / static_cast<float>(vertices.size());
        }
        Rect bounds() const {
            if (vertices.empty()) return {};
            float lx = vertices[0].position.x, hx = lx, ly = vertices[0].position.y, hy = ly;
            for (const Vertex& v : vertices) {
                lx = std::min(lx, v.position.x), hx = std::max(hx, v.position.x);
                ly = std::min(ly, v.position.y), hy = std::max(hy, v.position.y);
            }
            return {lx, ly, hx - lx, hy - ly};
        }
    };
    struct Offscreen {
        Vec2 origin;
        Size size;
        TexturePtr result;  // null until the pass ends
    };

    void drawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount,
                       const int* indices, int indexCount, BlendMode blend) override {
        Batch b;
        b.texture = texture;
        b.vertices.assign(vertices, vertices + vertexCount);
        b.indices.assign(indices, indices + indexCount);
        b.blend = blend;
        b.offscreenDepth = static_cast<int>(open_.size());
        b.clipDepth = clipDepth;
        batches.push_back(std::move(b));
    }
    void pushClipRect(const Rect& worldRect) override {
        // The rectangle stays in clips after its pop; only clipDepth goes back down.
        clips.push_back(worldRect);
        ++clipDepth;
    }
    void popClipRect() override { --clipDepth; }
    void beginOffscreen(Vec2 origin, Size size) override {
        // Must run before the push_back below, because the current size is the index the new entry
        // will get. An index stays valid when offscreens reallocates, where a pointer would not.
        open_.push_back(offscreens.size());
        offscreens.push_back({origin, size, nullptr});
    }
    TexturePtr endOffscreen() override {
        auto texture = std::make_shared<Texture>("recording-offscreen", 1, 1,
                                                 std::vector<uint8_t>{255, 255, 255, 255});
        // The innermost pass ends first: with entries 0 and 1 open, this call fills entry 1 and
        // the next one entry 0. With none open, the texture is returned but not recorded.
        if (!open_.empty()) {
            offscreens[open_.back()].result = texture;
            open_.pop_back();
        }
        return texture;
    }

    void clear() {
        batches.clear();
        clips.clear();
        offscreens.clear();
        open_.clear();
        clipDepth = 0;
    }
    int drawCount() const { return static_cast<int>(batches.size()); }
    // The pointers lead into batches, so a further draw or clear() invalidates them. A null
    // texture selects the untextured batches.
    std::vector<const Batch*> batchesWith(const Texture* texture) const {
        std::vector<const Batch*> out;
        for (const Batch& b : batches) {
            if (b.texture == texture) out.push_back(&b);
        }
        return out;
    }
    int openOffscreens() const { return static_cast<int>(open_.size()); }

    std::vector<Batch> batches;
    std::vector<Rect> clips;
    std::vector<Offscreen> offscreens;
    int clipDepth = 0;

  private:
    std::vector<size_t> open_;
};

}  // namespace engine::testing
