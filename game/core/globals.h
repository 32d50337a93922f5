// The game's global state: the fit of the screen, the two settings and the level flow.
#pragma once

#include <cstdint>

#include "engine/math.h"
#include "engine/random.h"

// Size of the device screen in pixels, read once at launch before the design resolution.
extern engine::Size SCREEN_SIZE;
// Every screen layer scales itself by these about its centre to undo the exact-fit stretch.
extern float mrXscale;
extern float mrYscale;
// Design points visible beyond the left/right (or bottom/top) edge of the design area.
extern float mrXMaxGap;
extern float mrYMaxGap;
// mrXMaxGap less 90 screen pixels, for the level screen.
extern float mrXGap;

// Mirrors of the stored settings: 1 on, 0 off.
extern int32_t sound;
extern int32_t Music;

// The current level, 1 to 11; 0 when the player came from the title screen.
extern int32_t CurrentNumber;
// 1 while the level screen runs.
extern int32_t Islevel;
// Which part of level 8 runs: 1 play room, 2 shape matching, 3 colour matching.
extern int32_t Mini_No;
// Element 1: colour matching finished; element 2: shape matching finished.
extern uint8_t MiniGame[5];
// 1 when the play room is entered again from a mini game.
extern uint8_t ISstory;

namespace game {

// Reads a stored on/off setting for its mirror: 1 is on, anything else is off. A value that is
// neither 0 nor 1 (a damaged or hand-edited store) is logged.
int32_t loadStoredSwitch(const char* key);

// The one generator of both mini games' shuffles, run-wide like the flags above. It starts
// from the same seed in every run of the game and nothing else draws from it, so the first
// shape game after launch always deals the same order and every later shuffle continues the
// same sequence.
engine::Random& miniGameRandom();
// A new run of the game (the generator back at its seed).
void resetMiniGameRandom();

// Puts every global back to its value at process start (tests start from a fresh process).
void resetGlobals();

}  // namespace game
