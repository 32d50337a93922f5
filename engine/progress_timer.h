// A bar-type progress display over a sprite's image.
#pragma once

#include "engine/action.h"
#include "engine/node.h"
#include "engine/sprite.h"

namespace engine {

// Shows the first p % of the source sprite's image along the change axis, starting from the
// midpoint. The bar draws the source's current image, texture rect and tint at the bar's own
// transform, whatever the source's visibility, position or parent; a new picture on the source
// shows from the next frame. Content size = the source's. Anchor at the centre.
// Midpoint (0, 0.5) with change rate (1, 0) fills left to right; midpoint (0, 0) with rate
// (0, 1) fills bottom to top.
class ProgressTimer : public Node {
  public:
    ProgressTimer();
    static ProgressTimer* create(Sprite* source);

    const char* typeName() const override { return "ProgressTimer"; }

    void setSprite(Sprite* source);
    Sprite* getSprite() const { return source_; }
    void setMidpoint(Vec2 midpoint) { midpoint_ = midpoint; }
    Vec2 getMidpoint() const { return midpoint_; }
    void setBarChangeRate(Vec2 rate) { rate_ = rate; }
    Vec2 getBarChangeRate() const { return rate_; }
    // 0..100 (clamped).
    void setPercentage(float percent);
    float getPercentage() const { return percent_; }

    // The part of the local rect that is shown at the current percentage.
    Rect shownRect() const;

    // Draws the bar and the game's own children; the source child is only read, never drawn.
    void visit(Renderer& renderer, const Affine& parentWorld,
               const DrawState& parentState) override;
    void draw(Renderer& renderer, const Affine& world, const DrawState& state) override;

  private:
    Sprite* source_ = nullptr;  // owned as a hidden child, so it lives as long as the bar
    Vec2 midpoint_{0, 0};
    Vec2 rate_{1, 0};
    float percent_ = 0;
};

// From the current percentage to `percent` over `duration`.
ActionPtr progressTo(double duration, float percent);
ActionPtr progressFromTo(double duration, float from, float to);

}  // namespace engine
