// Blink cycles.
#include "game/core/blink.h"

#include "engine/action.h"
#include "engine/random.h"

namespace game {

// Animates a closed-eyes node with repeating engine actions, one cycle from the caller's shut and
// open times, the other from a randomly drawn wait.
void startBlinkCycle(engine::Node* eyesClosed, double shutSeconds, double openSeconds) {
    eyesClosed->runAction(engine::repeat(engine::seq(engine::delay(shutSeconds), engine::hide(),
                                                     engine::delay(openSeconds), engine::show()),
                                         kForever));
}

void restartMotherBlink(engine::Node* eyesClosed) {
    // Without this the earlier cycle would keep running beside the new one.
    eyesClosed->stopAllActions();
    eyesClosed->setVisible(false);
    // One draw serves the whole cycle, so the rhythm stays even until the next restart.
    const int wait = engine::sharedRandom().uniformInt(kMotherBlinkWaitMin, kMotherBlinkWaitMax);
    eyesClosed->runAction(engine::repeatForever(
        engine::seq(engine::delay(wait), engine::blink(kMotherBlinkSeconds, 1))));
}

}  // namespace game
