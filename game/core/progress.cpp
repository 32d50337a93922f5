// Named progress states, the pulse and the box tests.
#include "game/core/progress.h"

#include "engine/action.h"
#include "game/core/feel.h"

namespace game {

// Starts the dip that marks a node as due and tests how nodes' boxes lie; both startPulse forms
// end in one sequence, a wait and then pulseNow's dips.
void startPulse(engine::Node* node) {
    startPulse(node, kPulseStartSeconds);
}

void startPulse(engine::Node* node, double firstWait) {
    // Nothing already running is stopped, so a second call would add a second pulse.
    node->runAction(engine::seq(engine::delay(firstWait), pulseNow()));
}

engine::ActionPtr pulseNow() {
    return pulsing(kDuePulse);
}

bool boxesMeet(const engine::Node* a, const engine::Node* b) {
    return a->getBoundingBox().intersectsRect(b->getBoundingBox());
}

bool boxContainsPosition(const engine::Node* box, const engine::Node* point) {
    return box->getBoundingBox().containsPoint(point->getPosition());
}

bool boxContains(const engine::Node* box, engine::Vec2 point) {
    return box->getBoundingBox().containsPoint(point);
}

}  // namespace game
