// Shared helpers for the widget tests: a renderer that records, in-memory images, a stage.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/event_dispatcher.h"
#include "engine/render/renderer.h"
#include "engine/scene.h"
#include "engine/testing/harness.h"
#include "engine/texture.h"

namespace widget_test {

using namespace engine;

struct RecordedDraw {
    const Texture* texture = nullptr;
    Rect bounds;               // world box of the vertices
    Color4B color;             // of the first vertex
    std::optional<Rect> clip;  // the clip in force, intersected, when drawn
};

// Records what nodes ask of a renderer; draws nothing.
class RecordingRenderer : public Renderer {
  public:
    void drawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount,
                       const int* indices, int indexCount, BlendMode blend) override {
        (void)indices;
        (void)indexCount;
        (void)blend;
        if (vertexCount <= 0) return;
        float lx = vertices[0].position.x, hx = lx, ly = vertices[0].position.y, hy = ly;
        for (int i = 1; i < vertexCount; ++i) {
            lx = std::min(lx, vertices[i].position.x);
            hx = std::max(hx, vertices[i].position.x);
            ly = std::min(ly, vertices[i].position.y);
            hy = std::max(hy, vertices[i].position.y);
        }
        std::optional<Rect> clip;
        if (!clips_.empty()) clip = clips_.back();
        draws.push_back({texture, {lx, ly, hx - lx, hy - ly}, vertices[0].color, clip});
    }

    void pushClipRect(const Rect& worldRect) override {
        pushed.push_back(worldRect);
        if (clips_.empty()) {
            clips_.push_back(worldRect);
            return;
        }
        const Rect& o = clips_.back();
        const float lx = std::max(o.minX(), worldRect.minX());
        const float ly = std::max(o.minY(), worldRect.minY());
        const float hx = std::min(o.maxX(), worldRect.maxX());
        const float hy = std::min(o.maxY(), worldRect.maxY());
        clips_.push_back({lx, ly, std::max(0.0f, hx - lx), std::max(0.0f, hy - ly)});
    }

    void popClipRect() override {
        ++pops;
        if (!clips_.empty()) clips_.pop_back();
    }

    void beginOffscreen(Vec2, Size) override {}
    TexturePtr endOffscreen() override { return nullptr; }

    // Draw calls that used this texture.
    std::vector<RecordedDraw> drawsOf(const TexturePtr& texture) const {
        std::vector<RecordedDraw> out;
        for (const RecordedDraw& d : draws) {
            if (d.texture == texture.get()) out.push_back(d);
        }
        return out;
    }
    bool balanced() const { return clips_.empty() && pops == static_cast<int>(pushed.size()); }

    std::vector<RecordedDraw> draws;
    std::vector<Rect> pushed;
    int pops = 0;

  private:
    std::vector<Rect> clips_;
};

// An opaque white image of the given size, held by the texture cache under `name`, so that
// sprites can be made from it by file name without touching the disk.
inline TexturePtr makeImage(const std::string& name, int width, int height) {
    return textureCache().addImageData(
        name, width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4, 255));
}

// A running scene with one full-window layer whose own listener claims every touch without
// swallowing, the way every screen layer of the game does.
struct Stage {
    Harness harness;
    Scene* scene = nullptr;
    Layer* layer = nullptr;
    int layerTouches = 0;

    Stage() {
        scene = Node::create<Scene>();
        layer = Node::create<Layer>();
        scene->addChild(layer);
        Director::get().runWithScene(scene);
        TouchListener below;
        below.onTouchBegan = [this](Touch&) {
            ++layerTouches;
            return true;
        };
        Director::get().eventDispatcher().addTouchListener(layer, std::move(below));
    }

    RecordingRenderer draw() const {
        RecordingRenderer renderer;
        Director::get().drawScene(renderer);
        return renderer;
    }
};

}  // namespace widget_test
