// The clear put off and the backdrop copy held back, drawn when a draw needs them.
#include "engine/render/sdl/deferred_clear.h"

namespace engine {

void DeferredClear::drawClear() {
    if (!clear_) return;
    const Color4B color = *clear_;
    clear_.reset();
    painter_.clear(color);
}

void DeferredClear::drawAll() {
    drawClear();
    if (!held_.texture) return;
    const Copy held = held_;
    held_ = {};
    painter_.copy(held);
}

void DeferredClear::drawAllBut(const SDL_Rect& covered) {
    drawClear();
    if (!held_.texture) return;
    if (covered.w <= 0 || covered.h <= 0) return drawAll();
    const Copy held = held_;
    held_ = {};
    const SDL_Rect& to = held.dst;
    const int x0 = covered.x, y0 = covered.y, x1 = covered.x + covered.w,
              y1 = covered.y + covered.h;
    const int right = to.x + to.w, bottom = to.y + to.h;
    // Above, below, then left and right of the covered part.
    const SDL_Rect bands[] = {{to.x, to.y, to.w, y0 - to.y},
                              {to.x, y1, to.w, bottom - y1},
                              {to.x, y0, x0 - to.x, y1 - y0},
                              {x1, y0, right - x1, y1 - y0}};
    for (const SDL_Rect& band : bands) {
        SDL_Rect part{};
        if (!SDL_IntersectRect(&band, &to, &part)) continue;
        painter_.copy({held.texture,
                       {held.src.x + part.x - to.x, held.src.y + part.y - to.y, part.w, part.h},
                       part});
    }
}

void DeferredClear::holdBack(const Copy& copy) {
    // Every pixel of the frame is about to be copied over.
    clear_.reset();
    drawAll();
    held_ = copy;
}

}  // namespace engine
