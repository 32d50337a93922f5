// Sound pacing: a node that runs no other action is given a delay as long as a sound when the
// sound starts, and the sound starts again only while that node is idle. So a rubbing or
// spreading sound is not restarted on every move and does not stutter.
#pragma once

#include "engine/node.h"

namespace game {

class SoundGate {
  public:
    explicit SoundGate(engine::Node* node) : node_(node) {}

    // No paced sound is playing.
    bool idle() const;
    // Plays `sound` once and closes the gate for `seconds`.
    void play(const char* sound, double seconds);
    // Plays `sound` only while the gate is idle; true when it played.
    bool playIfIdle(const char* sound, double seconds);
    // Opens the gate at once, so the next paced sound may start.
    void reset();

  private:
    engine::Node* node_;
};

}  // namespace game
