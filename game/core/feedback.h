// What every activity does when a step or the whole activity is done, and the two shared
// layers it sets up first (the overlay with its story card, the hint hand).
#pragma once

#include "engine/math.h"
#include "engine/node.h"
#include "engine/particle_system.h"

namespace game {

class setting_panel;
class Hand_Indication;

// The overlay of an activity: built, added at `z`, its story card started at once.
setting_panel* addStoryOverlay(engine::Node* layer, int z);
// The hint hand of an activity, added at `z`.
Hand_Indication* addHintLayer(engine::Node* layer, int z);

// A finished step: all effects stop, "object_End_sparkle.mp3" plays and the "blst.plist"
// burst is added to `layer` at `at` with z `z`. Returns the burst (it removes itself).
engine::ParticleSystem* stepSparkle(engine::Node* layer, engine::Vec2 at, int z);

// A finished activity: all effects stop, "FinalPartical.mp3" plays and the overlay's Next
// starts to pulse.
void activityDone(setting_panel* overlay);

// The full-screen celebration at the window centre (z 20), once per activity.
engine::ParticleSystem* addCelebration(engine::Node* layer);

// A particle burst added to `layer` that removes itself when it has finished.
engine::ParticleSystem* addBurst(engine::Node* layer, const char* file, engine::Vec2 at, int z,
                                 const char* name);

// The window centre in the layer's space.
engine::Vec2 windowCentre();

}  // namespace game
