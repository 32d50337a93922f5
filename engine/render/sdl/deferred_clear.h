// A software frame's clear, put off until a draw needs it, and the backdrop copy held in its place.
#pragma once

#include <SDL.h>

#include <optional>

#include "engine/math.h"

namespace engine {

// Writing a frame's worth of pixels for nothing costs as much as drawing a backdrop, so:
// - the clear a frame begins with waits for the first draw that writes a pixel, and a copy that
//   covers the whole frame without blending (a backdrop) makes it needless;
// - that copy in turn waits for the next draw: when that is an opaque warp drawn as copies over
//   it (a still backdrop under its rippling copy), only the bands at the edges that the warp's
//   pieces may leave open are copied.
// Whatever waits is drawn, the clear first, before any other pixel is written; nothing is held
// from one frame into the next.
class DeferredClear {
  public:
    struct Copy {
        SDL_Texture* texture = nullptr;
        SDL_Rect src{}, dst{};
    };
    // What draws the clear and the copies.
    class Painter {
      public:
        virtual void clear(Color4B color) = 0;
        virtual void copy(const Copy& copy) = 0;

      protected:
        ~Painter() = default;
    };

    explicit DeferredClear(Painter& painter) : painter_(painter) {}

    // A frame begins that is to be cleared to `clear` (none: it keeps what it holds).
    void begin(std::optional<Color4B> clear) { clear_ = clear; }
    // Before a draw that writes pixels: the clear, if it still waits.
    void drawClear();
    // Before a draw over what a held copy covers: the clear, then the copy.
    void drawAll();
    // As drawAll, but the copy leaves out `covered`, which the next draw is known to cover.
    void drawAllBut(const SDL_Rect& covered);
    // In place of copying `copy` over every pixel of the frame: the clear is needless, and what
    // was held before is drawn first.
    void holdBack(const Copy& copy);
    bool holdsCopy() const { return held_.texture != nullptr; }

  private:
    Painter& painter_;
    std::optional<Color4B> clear_;
    Copy held_;
};

}  // namespace engine
