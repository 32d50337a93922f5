// Easing curves, as a table of functions, and the action that applies one.
#pragma once

#include <memory>

#include "engine/action.h"

namespace engine {

enum class Ease { Linear, BackIn, BackOut, SineOut, SineIn, SineInOut, QuadOut, ExponentialOut };

// Maps progress t in [0, 1] through the curve; ends stay at 0 and 1.
float applyEase(Ease curve, float t);

// Wraps an action with a duration; back curves overshoot past the ends and settle.
ActionPtr eased(Ease curve, std::unique_ptr<IntervalAction> inner);
ActionPtr eased(Ease curve, ActionPtr inner);  // inner must be an IntervalAction

inline ActionPtr easeBackOut(ActionPtr inner) {
    return eased(Ease::BackOut, std::move(inner));
}
inline ActionPtr easeBackIn(ActionPtr inner) {
    return eased(Ease::BackIn, std::move(inner));
}
inline ActionPtr easeSineOut(ActionPtr inner) {
    return eased(Ease::SineOut, std::move(inner));
}

}  // namespace engine
