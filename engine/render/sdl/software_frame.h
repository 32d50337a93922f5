// A frame in memory drawn by SDL's software renderer: headless runs, captures, tests, benchmarks.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/render/sdl/sdl_renderer.h"

namespace engine {

class Node;

// Needs no window, no video subsystem and no GPU.
class SoftwareFrame {
  public:
    SoftwareFrame(int width, int height);
    ~SoftwareFrame();
    SoftwareFrame(const SoftwareFrame&) = delete;
    SoftwareFrame& operator=(const SoftwareFrame&) = delete;

    // False when SDL could not make the surface (logged); nothing is drawn then.
    bool ok() const { return renderer_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    SdlRenderer& renderer() { return *renderer_; }

    // One frame of the director's scenes (the cross-fade included), cleared to black first.
    void drawScene();
    // One frame of a node tree as placed in the world, cleared to `clear` first.
    void drawNode(Node* node, Color4B clear = {0, 0, 0, 255});

    // The pixel at (x, y), origin top-left; transparent black outside the frame.
    Color4B pixel(int x, int y) const;
    // The pixel under a world design point (the director's fit).
    Color4B pixelAtDesign(Vec2 world) const;
    std::vector<uint8_t> rgba() const;
    bool savePng(const std::string& path) const;

  private:
    int width_ = 0, height_ = 0;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
};

}  // namespace engine
