// A looping effect kept under one id, 0 while none plays. A new start stops the old loop first,
// so a touch that never ended cannot leave two loops running, and a screen stops its loop when
// it is left so the sound does not play on into the next one.
#pragma once

#include <cstdint>

#include "engine/audio.h"

namespace game {

inline void stopLoop(uint32_t& id) {
    if (id == 0) return;
    engine::audio().stopEffect(id);
    id = 0;
}

inline void startLoop(uint32_t& id, const char* sound) {
    stopLoop(id);
    id = engine::audio().playEffect(sound, true);
}

}  // namespace game
