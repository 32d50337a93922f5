// Short names for the sound effects the handlers play, so a handler reads as what it does.
#pragma once

#include "engine/audio.h"

namespace game {

inline void playEffect(const char* file) {
    engine::audio().playEffect(file);
}
// The same effect started `times` times at once, layered for a louder sound.
inline void playEffectTimes(const char* file, int times) {
    for (int i = 0; i < times; ++i) engine::audio().playEffect(file);
}
inline void stopAllEffects() {
    engine::audio().stopAllEffects();
}

}  // namespace game
