// The frame and its off-screen images: fits, clips and where SDL draws.
#include "engine/render/sdl/surface_stack.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Keeps a stack of surfaces, turns world coordinates into pixels of the top one and keeps SDL's
// clip in step with it. beginFrame comes first and puts the frame at the bottom. Clips are stored
// per surface, each already cut to the one outside it, so applyClip only has to look at the
// innermost. An off-screen image goes through drawInto, then returnTo, which takes its clip from
// whatever surface is on top by then.
void SurfaceStack::beginFrame(Size design, int pixelWidth, int pixelHeight) {
    surfaces_.clear();
    Surface frame;
    frame.design = design;
    frame.pixelWidth = pixelWidth;
    frame.pixelHeight = pixelHeight;
    surfaces_.push_back(frame);
    SDL_RenderSetClipRect(renderer_, nullptr);
}

// The stack must not be empty: back() has no check here.
Surface SurfaceStack::pop() {
    Surface s = std::move(surfaces_.back());
    surfaces_.pop_back();
    return s;
}

// Looks at every level, since outer images are still unfinished while an inner one is drawn. Index
// 0 looks for 1, so surfaces without a target (0) never match.
bool SurfaceStack::drawsInto(size_t index) const {
    for (const Surface& s : surfaces_) {
        if (s.target == index + 1) return true;
    }
    return false;
}

Vec2 SurfaceStack::toPixel(Vec2 world) const {
    if (surfaces_.empty()) return world;
    const Surface& s = surfaces_.back();
    if (s.design.width <= 0 || s.design.height <= 0) return world;
    const float sx = static_cast<float>(s.pixelWidth) / s.design.width;
    const float sy = static_cast<float>(s.pixelHeight) / s.design.height;
    // World y grows upward and pixel y downward, hence the subtraction: 50 points on 100 pixels
    // with origin 0 put y = 10 at 100 - 20 = 80.
    return {(world.x - s.origin.x) * sx,
            static_cast<float>(s.pixelHeight) - (world.y - s.origin.y) * sy};
}

std::pair<int, int> SurfaceStack::offscreenPixels(Size size, int maxSide) const {
    const Surface& parent = surfaces_.back();
    const float density = parent.design.width > 0 ? parent.pixelWidth / parent.design.width : 1.0f;
    const float densityY =
        parent.design.height > 0 ? parent.pixelHeight / parent.design.height : 1.0f;
    // The small amount taken off before rounding up keeps float noise from adding a pixel: 15.0001
    // gives 15, while 15.2 gives 16. maxSide must be at least 1 for std::clamp.
    return {std::clamp(static_cast<int>(std::ceil(size.width * density - 1e-3f)), 1, maxSide),
            std::clamp(static_cast<int>(std::ceil(size.height * densityY - 1e-3f)), 1, maxSide)};
}

void SurfaceStack::pushClip(const Rect& worldRect) {
    if (surfaces_.empty()) return;
    Surface& s = surfaces_.back();
    const Vec2 a = toPixel({worldRect.minX(), worldRect.maxY()});
    const Vec2 b = toPixel({worldRect.maxX(), worldRect.minY()});
    int x0 = static_cast<int>(std::lround(std::min(a.x, b.x)));
    int x1 = static_cast<int>(std::lround(std::max(a.x, b.x)));
    int y0 = static_cast<int>(std::lround(std::min(a.y, b.y)));
    int y1 = static_cast<int>(std::lround(std::max(a.y, b.y)));
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, s.pixelWidth);
    y1 = std::min(y1, s.pixelHeight);
    if (!s.clips.empty()) {
        const SDL_Rect& outer = s.clips.back();
        x0 = std::max(x0, outer.x);
        y0 = std::max(y0, outer.y);
        x1 = std::min(x1, outer.x + outer.w);
        y1 = std::min(y1, outer.y + outer.h);
    }
    // Clips that do not meet leave x1 below x0 (50 and 30, say), stored as width 0. The empty clip
    // is still pushed, so that the matching popClip removes it and not the outer one.
    s.clips.push_back({x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
    applyClip();
}

bool SurfaceStack::popClip() {
    if (surfaces_.empty() || surfaces_.back().clips.empty()) return false;
    surfaces_.back().clips.pop_back();
    applyClip();
    return true;
}

// The pointer leads into the clip vector and holds only until clips or surfaces are next pushed or
// popped.
const SDL_Rect* SurfaceStack::clip() const {
    if (surfaces_.empty() || surfaces_.back().clips.empty()) return nullptr;
    return &surfaces_.back().clips.back();
}

const SDL_Rect* SurfaceStack::frameClip() const {
    if (surfaces_.empty() || surfaces_.front().clips.empty()) return nullptr;
    return &surfaces_.front().clips.back();
}

bool SurfaceStack::clippedAway() const {
    const SDL_Rect* c = clip();
    return c && (c->w <= 0 || c->h <= 0);
}

SDL_FRect SurfaceStack::visibleBox() const {
    if (const SDL_Rect* c = clip()) {
        return {static_cast<float>(c->x), static_cast<float>(c->y), static_cast<float>(c->w),
                static_cast<float>(c->h)};
    }
    const Surface& s = surfaces_.back();
    return {0, 0, static_cast<float>(s.pixelWidth), static_cast<float>(s.pixelHeight)};
}

void SurfaceStack::applyClip() const {
    if (surfaces_.empty()) return;
    const SDL_Rect* c = clip();
    if (!c) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    // SDL keeps its previous clip here, so a draw that did not check clippedAway() would show
    // inside that one.
    if (c->w <= 0 || c->h <= 0) return;
    SDL_RenderSetClipRect(renderer_, c);
}

bool SurfaceStack::drawInto(SDL_Texture* target) const {
    const bool ok = SDL_SetRenderTarget(renderer_, target) == 0;
    // The clip is lifted even when SDL refuses the target; the surface's own is back in force only
    // after applyClip or returnTo.
    SDL_RenderSetClipRect(renderer_, nullptr);
    return ok;
}

void SurfaceStack::returnTo(SDL_Texture* target) const {
    SDL_SetRenderTarget(renderer_, target);
    applyClip();
}

void SurfaceStack::noteDrawn(const SDL_Rect& box) {
    if (surfaces_.size() < 2) return;
    Surface& s = surfaces_.back();
    SDL_Rect inside{};
    const SDL_Rect whole{0, 0, s.pixelWidth, s.pixelHeight};
    // Without an overlap the result is reset, so the size test below sees an empty box and leaves
    // drawn as it was.
    if (!SDL_IntersectRect(&box, &whole, &inside)) inside = {};
    if (s.drawn.w <= 0 || s.drawn.h <= 0) {
        s.drawn = inside;
    } else if (inside.w > 0 && inside.h > 0) {
        // Copied so that SDL_UnionRect does not read the rectangle it is writing. {10,10,20,20}
        // joined with {50,0,10,10} gives {10,0,50,30}.
        const SDL_Rect before = s.drawn;
        SDL_UnionRect(&before, &inside, &s.drawn);
    }
}

}  // namespace engine
