// The blink cycles of the mother and the baby, so every screen's face lives the same way.
#pragma once

#include "engine/node.h"
#include "game/core/shared.h"

namespace game {

// The baby's open time for a draw `unit` in [0, 1]; each screen keeps its own draw.
inline double babyEyesOpenSeconds(double unit) {
    return kBabyEyesOpenMinSeconds + kBabyEyesOpenSpreadSeconds * unit;
}

// The closed eyes show for `shutSeconds`, then hide for `openSeconds`, practically for ever.
void startBlinkCycle(engine::Node* eyesClosed, double shutSeconds, double openSeconds);

// The mother's closed eyes are hidden and her blink starts again with a newly drawn wait.
void restartMotherBlink(engine::Node* eyesClosed);

}  // namespace game
