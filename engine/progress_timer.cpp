// The bar-type progress display and the actions that fill it.
#include "engine/progress_timer.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "engine/render/renderer.h"

namespace engine {
namespace {

// The source lives among the bar's children, below anything the game adds.
constexpr int kSourceZ = -1000000;

}  // namespace

ProgressTimer::ProgressTimer() {
    setAnchorPoint({0.5f, 0.5f});
}

ProgressTimer* ProgressTimer::create(Sprite* source) {
    auto* bar = Node::create<ProgressTimer>();
    bar->setSprite(source);
    return bar;
}

void ProgressTimer::setSprite(Sprite* source) {
    if (source == source_) return;
    if (source_) removeChild(source_, true);
    source_ = source;
    if (!source_) {
        setContentSize({});
        return;
    }
    // The bar owns its source: a source that sat elsewhere moves here, so it can never be
    // freed under the bar.
    if (source_->getParent()) source_->removeFromParent(false);
    source_->setName("progressSource");
    addChild(source_, kSourceZ);
    setContentSize(source_->getContentSize());
}

void ProgressTimer::setPercentage(float percent) {
    percent_ = std::clamp(percent, 0.0f, 100.0f);
}

Rect ProgressTimer::shownRect() const {
    const Size size = source_ ? source_->getContentSize() : getContentSize();
    const float alpha = percent_ / 100.0f;
    const Vec2 offset{((1.0f - rate_.x) + alpha * rate_.x) * 0.5f,
                      ((1.0f - rate_.y) + alpha * rate_.y) * 0.5f};
    Vec2 lo = midpoint_ - offset;
    Vec2 hi = midpoint_ + offset;
    // The shown span slides back inside the image when the midpoint sits at an edge.
    const auto fit = [](float& a, float& b) {
        if (a < 0) {
            b -= a;
            a = 0;
        }
        if (b > 1) {
            a -= b - 1;
            b = 1;
        }
        a = std::max(a, 0.0f);
    };
    fit(lo.x, hi.x);
    fit(lo.y, hi.y);
    return {lo.x * size.width, lo.y * size.height, (hi.x - lo.x) * size.width,
            (hi.y - lo.y) * size.height};
}

void ProgressTimer::visit(Renderer& renderer, const Affine& parentWorld,
                          const DrawState& parentState) {
    // A new picture on the source changes the bar's size from this frame on.
    if (source_) setContentSize(source_->getContentSize());
    if (!isVisible()) return;
    const Affine world = parentWorld * getNodeToParentTransform();
    const DrawState inner = childState(parentState);
    const auto& children = getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        if (children[i] != source_) children[i]->visit(renderer, world, inner);
    }
    draw(renderer, world, parentState);
    for (; i < children.size(); ++i) {
        if (children[i] != source_) children[i]->visit(renderer, world, inner);
    }
}

void ProgressTimer::draw(Renderer& renderer, const Affine& world, const DrawState& state) {
    if (!source_ || !source_->getTexture()) return;
    const Rect shown = shownRect();
    const Size full = source_->getContentSize();
    if (shown.size.width <= 0 || shown.size.height <= 0 || full.width <= 0 || full.height <= 0) {
        return;
    }
    // The shown part of the local rect in fractions, mirrored where the source is flipped.
    float fx0 = shown.minX() / full.width, fx1 = shown.maxX() / full.width;
    float fy0 = shown.minY() / full.height, fy1 = shown.maxY() / full.height;
    if (source_->isFlippedX()) std::tie(fx0, fx1) = std::pair{1 - fx1, 1 - fx0};
    if (source_->isFlippedY()) std::tie(fy0, fy1) = std::pair{1 - fy1, 1 - fy0};
    const Rect& tr = source_->getTextureRect();
    // Texture rows run downwards, local y upwards.
    const Rect sub{tr.minX() + fx0 * tr.size.width, tr.minY() + (1 - fy1) * tr.size.height,
                   (fx1 - fx0) * tr.size.width, (fy1 - fy0) * tr.size.height};

    Affine placed = world;
    placed.tx = world.a * shown.minX() + world.c * shown.minY() + world.tx;
    placed.ty = world.b * shown.minX() + world.d * shown.minY() + world.ty;

    const Color4B own = drawColor(state);
    const Color3B tint = source_->getColor();
    const auto mul = [](uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * b + 127) / 255); };
    const Color4B color{mul(own.r, tint.r), mul(own.g, tint.g), mul(own.b, tint.b),
                        mul(own.a, source_->getOpacity())};
    drawTexturedQuad(renderer, source_->getTexture().get(), placed, shown.size, sub, color,
                     source_->isFlippedX(), source_->isFlippedY());
}

namespace {

class ProgressFromTo : public IntervalAction {
  public:
    ProgressFromTo(double duration, bool fromCurrent, float from, float to)
        : IntervalAction(duration), fromCurrent_(fromCurrent), from_(from), to_(to) {}
    void start(Node* target) override {
        IntervalAction::start(target);
        bar_ = dynamic_cast<ProgressTimer*>(target);
        if (bar_ && fromCurrent_) from_ = bar_->getPercentage();
    }
    void update(float t) override {
        if (!bar_) return;
        bar_->setPercentage(t >= 1.0f ? to_ : from_ + (to_ - from_) * t);
    }

  private:
    bool fromCurrent_;
    float from_;
    float to_;
    ProgressTimer* bar_ = nullptr;
};

}  // namespace

ActionPtr progressTo(double duration, float percent) {
    return std::make_unique<ProgressFromTo>(duration, true, 0.0f, percent);
}

ActionPtr progressFromTo(double duration, float from, float to) {
    return std::make_unique<ProgressFromTo>(duration, false, from, to);
}

}  // namespace engine
