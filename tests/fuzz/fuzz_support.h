// What every parser target shares: a quiet log, a scene to hang nodes on, a scratch file for
// the readers that take a path, and a renderer that draws nowhere.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "engine/director.h"
#include "engine/log.h"
#include "engine/render/renderer.h"
#include "engine/scene.h"

namespace fuzz {

class NullRenderer : public engine::Renderer {
  public:
    void drawTriangles(const engine::Texture*, const engine::Vertex*, int, const int*, int,
                       engine::BlendMode) override {}
    void pushClipRect(const engine::Rect&) override {}
    void popClipRect() override {}
    void beginOffscreen(engine::Vec2, engine::Size) override {}
    engine::TexturePtr endOffscreen() override { return nullptr; }
};

// A folder of this process for the scratch files, in memory where the system has a place for
// it: the settings store syncs each write to the disk, which would cost most of each run.
inline const std::string& scratchDir() {
    static const std::string dir = [] {
        std::string pattern = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm/tovani-fuzz-XXXXXX"
                                                              : "/tmp/tovani-fuzz-XXXXXX";
        return std::string(::mkdtemp(pattern.data()) ? pattern : "/tmp") + "/";
    }();
    return dir;
}

inline std::string writeScratch(const char* name, const uint8_t* data, size_t size) {
    const std::string path = scratchDir() + name;
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

// Once per process: the log goes nowhere and a scene runs.
inline engine::Scene* scene() {
    static engine::Scene* running = [] {
        engine::setLogSink([](std::string_view) {});
        engine::Director& d = engine::Director::get();
        d.setDesignResolutionSize({1136, 640});
        auto* s = engine::Node::create<engine::Scene>();
        d.runWithScene(s);
        d.mainLoop(0);
        return s;
    }();
    return running;
}

// A few frames with `node` on the scene, drawn each time, then it is freed.
inline void play(engine::Node* node, int frames, double step) {
    if (!node) return;  // the reader refused the file
    // Held through a holder: a finished particle system may remove (and free) itself.
    auto* holder = engine::Node::create<engine::Node>();
    holder->addChild(node);
    scene()->addChild(holder);
    NullRenderer renderer;
    for (int i = 0; i < frames; ++i) {
        engine::Director::get().mainLoop(step);
        engine::Director::get().drawScene(renderer);
    }
    holder->removeFromParent();
    engine::Director::get().mainLoop(0);
}

}  // namespace fuzz
