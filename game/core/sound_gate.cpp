// The paced-sound gate.
#include "game/core/sound_gate.h"

#include "engine/action.h"
#include "engine/audio.h"

namespace game {

// Keeps time through the node's own actions: play always sounds and adds a delay, playIfIdle first
// requires that no action runs, and reset stops every action on the node.
bool SoundGate::idle() const {
    return node_->getNumberOfRunningActions() == 0;
}

void SoundGate::play(const char* sound, double seconds) {
    engine::audio().playEffect(sound);
    node_->runAction(engine::delay(seconds));
}

bool SoundGate::playIfIdle(const char* sound, double seconds) {
    if (!idle()) return false;
    play(sound, seconds);
    return true;
}

void SoundGate::reset() {
    node_->stopAllActions();
}

}  // namespace game
