// The shared feel: dips, pulses and the praise draws.
#include "game/core/feel.h"

#include "engine/audio.h"
#include "engine/log.h"

namespace game {

// Builds the scale actions behind presses and pulses, and turns a praise table into a played
// sound: playPraise takes a file name from praiseFile, which formats the number that praiseVoice
// draws.
engine::ActionPtr dipAndBack(Dip dip) {
    return engine::seq(engine::scaleTo(dip.halfSeconds, dip.low),
                       engine::scaleTo(dip.halfSeconds, 1.0f));
}

engine::ActionPtr dipBelow(float depth, double halfSeconds, float restX, float restY) {
    return engine::seq(engine::scaleTo(halfSeconds, restX - depth, restY - depth),
                       engine::scaleTo(halfSeconds, restX, restY));
}

engine::ActionPtr pulsing(Dip dip) {
    return engine::repeat(dipAndBack(dip), kForever);
}

int praiseVoice(const Praise& praise, engine::Random& random) {
    const int count = static_cast<int>(praise.voices.size());
    // The even draw runs from 1 to N, so 1 comes off for the index. A raw value of 12 over 5
    // voices gives 12 % 5 = 2, the third voice. `voices` must not be empty, as the modulo would
    // divide by zero.
    const int place = praise.uniform
                          ? random.uniformInt(1, count) - 1
                          : static_cast<int>(random.next() % static_cast<uint32_t>(count));
    return praise.voices[static_cast<size_t>(place)];
}

std::string praiseFile(const Praise& praise, engine::Random& random) {
    return engine::formatString(kPraiseVoiceFormat, praiseVoice(praise, random));
}

void playPraise(const Praise& praise) {
    engine::audio().playEffect(praiseFile(praise, engine::sharedRandom()));
}

}  // namespace game
