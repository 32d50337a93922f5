// How the activities feel under the finger, named by role: a press dips and comes back, whatever
// is due pulses, the hint hand has its size and its endless rounds, a finish says its praise.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/action.h"
#include "engine/random.h"
#include "game/core/shared.h"

namespace game {

// A dip: the node shrinks to `low` of its size and grows back, each half taking `halfSeconds`.
// Presses dip once; pulses dip again and again.
struct Dip {
    float low;
    double halfSeconds;
};

// Presses. Buttons, thumbnails and the play room's doors nod to 0.9 in 0.2 s and back.
constexpr Dip kPress{0.9f, 0.2};
// The mother's page arrows are tapped through quickly, so they nod in half the time.
constexpr Dip kQuickPress{0.9f, 0.1};
// The title's Play button is the first thing a child presses: it nods slower, 0.3 s each way.
constexpr Dip kPlayPress{0.9f, 0.3};
// The level thumbnails and the music switch dip further, to 0.85.
constexpr Dip kDeepPress{0.85f, 0.2};
// The overlay's Home and Next buttons dip by 0.2 below their resting scale, quickly, so quick
// taps cannot shrink them for good.
constexpr float kOverlayPressDepth = 0.2f;
constexpr double kOverlayPressHalfSeconds = 0.1;

// Pulses. Whatever is due next dips to 0.9 and back, 0.3 s each way, after a first wait.
constexpr float kPulseLowScale = 0.9f;
constexpr double kPulseHalfSeconds = 0.3;
constexpr double kPulseStartSeconds = 0.5;
constexpr Dip kDuePulse{kPulseLowScale, kPulseHalfSeconds};
// The finished activity's Next beats quicker, 0.2 s each way.
constexpr Dip kNextPulse{0.9f, 0.2};
// Baby care's tool, waiting beside the baby, beats deeper and quicker than a thumbnail.
constexpr Dip kToolPulse{0.85f, 0.2};

// The hint hand's size on most screens; baby care's hints and the bath's toy hint draw it
// larger, at 0.8.
constexpr float kHintScale = 0.5f;
constexpr float kBabyHintScale = 0.8f;
// A hint's rounds: -1 goes to the hint layer as an unsigned count, practically for ever.
constexpr int kHintForever = -1;

// The dip and back, once.
engine::ActionPtr dipAndBack(Dip dip);
// The dip from a resting scale other than 1: down by `depth` on both axes and back to rest.
engine::ActionPtr dipBelow(float depth, double halfSeconds, float restX, float restY);
// The dip again and again, practically for ever.
engine::ActionPtr pulsing(Dip dip);

// A praise: the numbered voices "Vocal_S_%d.mp3" a screen draws from, in the order of its draw.
// `uniform` draws a place 1 to N evenly; otherwise the raw random value modulo N picks it.
struct Praise {
    std::span<const int> voices;
    bool uniform;
};

// The dress-ups draw from the first five praises.
inline constexpr int kDressupVoices[] = {1, 2, 3, 4, 5};
inline constexpr Praise kDressupPraise{kDressupVoices, false};
// Baby care draws from seven; there is no sixth praise, so one draw in seven is silent.
inline constexpr int kBabyCareVoices[] = {1, 2, 3, 4, 5, 6, 7};
inline constexpr Praise kBabyCarePraise{kBabyCareVoices, false};
// The mini games' finish draws from the first three.
inline constexpr int kMiniGameVoices[] = {1, 2, 3};
inline constexpr Praise kMiniGamePraise{kMiniGameVoices, false};
// The hint layer draws a place 1 to 8; there is no sixth or eighth praise, so 6 and 8 fall back
// on 1 and 3.
inline constexpr int kHintVoices[] = {1, 2, 3, 4, 5, 1, 7, 3};
inline constexpr Praise kHintPraise{kHintVoices, true};

// The praise's voice number, from one draw of `random`.
int praiseVoice(const Praise& praise, engine::Random& random);
// Its file, from one draw of `random`.
std::string praiseFile(const Praise& praise, engine::Random& random);
// Plays one, drawn from the game's shared random numbers.
void playPraise(const Praise& praise);

}  // namespace game
