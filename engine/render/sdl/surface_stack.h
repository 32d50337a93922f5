// The surfaces a frame is drawn on: the frame and the off-screen images begun inside it, each
// with its fit and its clips.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <utility>
#include <vector>

#include "engine/math.h"

namespace engine {

// One drawing surface: the frame, or an off-screen image being drawn.
struct Surface {
    Vec2 origin;  // the world point at its lower-left
    Size design;  // the world points it spans
    int pixelWidth = 0, pixelHeight = 0;
    SDL_Texture* previousTarget = nullptr;
    size_t target = 0;  // an off-screen surface's target, as 1 + its index; 0 when none was made
    // An opaque draw has covered the whole surface: with blending that never lowers alpha, the
    // finished image is opaque everywhere.
    bool coveredOpaque = false;
    // Off screen: the pixels any draw may have touched, so far.
    SDL_Rect drawn{};
    std::vector<SDL_Rect> clips;  // in pixels, each inside the one before
};

// The last surface pushed is the one drawn on; SDL is pointed at it and its innermost clip.
// An empty clip is never handed to SDL (some backends read a zero size as "no clip"): a draw
// checks clippedAway() and skips itself.
class SurfaceStack {
  public:
    // The renderer is not owned.
    explicit SurfaceStack(SDL_Renderer* renderer) : renderer_(renderer) {}

    // Starts over with the frame alone, unclipped.
    void beginFrame(Size design, int pixelWidth, int pixelHeight);
    void push(Surface surface) { surfaces_.push_back(std::move(surface)); }
    Surface pop();

    bool empty() const { return surfaces_.empty(); }
    size_t size() const { return surfaces_.size(); }
    // The frame itself is being drawn, no off-screen image.
    bool onFrame() const { return surfaces_.size() == 1; }
    Surface& current() { return surfaces_.back(); }
    const Surface& current() const { return surfaces_.back(); }
    const Surface& frame() const { return surfaces_.front(); }
    // Whether an off-screen surface being drawn uses target `index`.
    bool drawsInto(size_t index) const;

    // Where a world point lands on the current surface, in pixels (origin top-left).
    Vec2 toPixel(Vec2 world) const;
    // The pixel size of an off-screen image of `size` design points on the current surface.
    std::pair<int, int> offscreenPixels(Size size, int maxSide) const;

    // Clips the current surface to a world rectangle, within the clip already in force; edges
    // round to the nearest pixel so that two clips sharing an edge neither overlap nor leave a
    // gap.
    void pushClip(const Rect& worldRect);
    // False when the current surface has no clip to pop.
    bool popClip();
    // The current surface's innermost clip; null when it is unclipped.
    const SDL_Rect* clip() const;
    const SDL_Rect* frameClip() const;
    // Its innermost clip is empty: nothing drawn on it shows.
    bool clippedAway() const;
    // The pixels of the current surface a draw may show in: its clip, or all of it.
    SDL_FRect visibleBox() const;
    // Points SDL at the current surface's clip.
    void applyClip() const;
    // Points SDL at an off-screen texture with no clip; false when SDL refuses.
    bool drawInto(SDL_Texture* target) const;
    // Points SDL back at `target` (null: the frame) with the current surface's clip.
    void returnTo(SDL_Texture* target) const;

    // Off screen, widens the current surface's drawn box by `box` (pixels).
    void noteDrawn(const SDL_Rect& box);

  private:
    SDL_Renderer* renderer_;
    std::vector<Surface> surfaces_;  // front is the frame
};

}  // namespace engine
