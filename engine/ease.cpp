// Easing curves.
#include "engine/ease.h"

#include <cmath>

#include "engine/log.h"
#include "engine/node.h"

namespace engine {
namespace {

// Bends the progress of a timed action: a wrapper action receives linear progress, maps it through
// a curve picked from a table and passes the result to the action it owns. Both ends are pinned to
// exactly 0 and 1, whatever the curve's rounding.
constexpr float kBackOvershoot = 1.70158f;

using Curve = float (*)(float);

float linear(float t) {
    return t;
}
// Dips below 0 before rising: t = 0.5 gives 0.25 * (1.35079 - 1.70158), about -0.088.
float backIn(float t) {
    return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
}
float backOut(float t) {
    t -= 1;
    return t * t * ((kBackOvershoot + 1) * t + kBackOvershoot) + 1;
}
float sineOut(float t) {
    return std::sin(t * kPi * 0.5f);
}
float sineIn(float t) {
    return 1 - std::cos(t * kPi * 0.5f);
}
float sineInOut(float t) {
    return -0.5f * (std::cos(kPi * t) - 1);
}
float quadOut(float t) {
    return -t * (t - 2);
}
float exponentialOut(float t) {
    // The formula alone would end at 1 - 1/1024, hence the explicit 1.
    return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
}

// The order must match enum Ease, whose value is the index.
constexpr Curve kCurves[] = {linear, backIn,    backOut, sineOut,
                             sineIn, sineInOut, quadOut, exponentialOut};

class Eased : public IntervalAction {
  public:
    Eased(Ease curve, std::unique_ptr<IntervalAction> inner)
        : IntervalAction(inner ? inner->duration() : 0), curve_(curve), inner_(std::move(inner)) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        if (!inner_) return;
        // The inner action gets its owner and cancel flag before it starts.
        inner_->setOwner(owner());
        inner_->setCancelFlag(cancelled_);
        inner_->start(t);
    }
    void update(float t) override {
        if (inner_) inner_->update(t >= 1.0f ? 1.0f : applyEase(curve_, t));
    }
    void stop() override {
        if (inner_) inner_->stop();
    }

  private:
    Ease curve_;
    std::unique_ptr<IntervalAction> inner_;
};

}  // namespace

float applyEase(Ease curve, float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return kCurves[static_cast<int>(curve)](t);
}

ActionPtr eased(Ease curve, std::unique_ptr<IntervalAction> inner) {
    return std::make_unique<Eased>(curve, std::move(inner));
}

ActionPtr eased(Ease curve, ActionPtr inner) {
    auto* interval = dynamic_cast<IntervalAction*>(inner.get());
    if (!interval) {
        log("ease: only actions with a duration can be eased; running it uneased");
        return inner;
    }
    // Ownership passes to the new pointer below; without the release both would delete the action.
    inner.release();
    return eased(curve, std::unique_ptr<IntervalAction>(interval));
}

}  // namespace engine
