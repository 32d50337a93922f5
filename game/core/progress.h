// Progress kept in the nodes themselves, as the game's design does it: an icon or a target at
// full opacity is due, one at 150 waits (or is finished), one at 254 has been used. These name
// the states so handlers read as the design does.
#pragma once

#include "engine/node.h"
#include "game/core/feel.h"
#include "game/core/shared.h"

namespace game {

inline bool isDue(const engine::Node* node) {
    return node->getOpacity() == kOpacityDue;
}
inline bool isWaiting(const engine::Node* node) {
    return node->getOpacity() == kOpacityWaiting;
}
inline bool isUsed(const engine::Node* node) {
    return node->getOpacity() == kOpacityUsed;
}
inline void markDue(engine::Node* node) {
    node->setOpacity(kOpacityDue);
}
inline void markWaiting(engine::Node* node) {
    node->setOpacity(kOpacityWaiting);
}
inline void markUsed(engine::Node* node) {
    node->setOpacity(kOpacityUsed);
}

// The pulse of whatever is due next: a first wait, then 0.9 and back (0.3 s each) practically
// for ever. Stopping the node's actions ends it.
void startPulse(engine::Node* node);
// The same pulse after a wait of `firstWait` seconds.
void startPulse(engine::Node* node, double firstWait);
// The pulse alone, with no first wait, for a sequence that has waited already (a tool that
// pulses once it has slid in).
engine::ActionPtr pulseNow();

// Box tests in the layer's space. A particle system's box is its position (zero size), so a
// ring "meets" a box that contains its position.
bool boxesMeet(const engine::Node* a, const engine::Node* b);
bool boxContainsPosition(const engine::Node* box, const engine::Node* point);
bool boxContains(const engine::Node* box, engine::Vec2 point);

}  // namespace game
