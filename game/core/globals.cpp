// The game's global state.
#include "game/core/globals.h"

#include "engine/log.h"
#include "engine/store.h"

// Holds the run-wide screen fit, setting mirrors and level-flow flags, along with the mini games'
// seeded generator. resetGlobals repeats the start values given here, so a new global or a changed
// default has to be entered in both places.
engine::Size SCREEN_SIZE{0, 0};
float mrXscale = 1.0f;
float mrYscale = 1.0f;
float mrXMaxGap = 0;
float mrYMaxGap = 0;
float mrXGap = 0;
int32_t sound = 0;
int32_t Music = 0;
int32_t CurrentNumber = 0;
int32_t Islevel = 0;
int32_t Mini_No = 0;
uint8_t MiniGame[5] = {0, 0, 0, 0, 0};
uint8_t ISstory = 0;

namespace game {

namespace {
// The mini games' shuffles always start from this seed.
constexpr uint32_t kMiniGameSeed = 8;
engine::Random g_miniGameRandom{kMiniGameSeed};
}  // namespace

engine::Random& miniGameRandom() {
    return g_miniGameRandom;
}

void resetMiniGameRandom() {
    g_miniGameRandom.seed(kMiniGameSeed);
}

int32_t loadStoredSwitch(const char* key) {
    const int stored = engine::settingsStore().getInt(key);
    if (stored != 0 && stored != 1) {
        engine::log("stored \"%s\" is %d, neither 0 nor 1: treated as off", key, stored);
    }
    // A stored 2 is logged and returned as 0, so the mirrors get 0 or 1 from here.
    return stored == 1 ? 1 : 0;
}

void resetGlobals() {
    SCREEN_SIZE = {0, 0};
    mrXscale = 1.0f;
    mrYscale = 1.0f;
    mrXMaxGap = mrYMaxGap = mrXGap = 0;
    sound = Music = 0;
    CurrentNumber = Islevel = Mini_No = 0;
    // The reference matters: a copy would leave the array unchanged.
    for (uint8_t& flag : MiniGame) flag = 0;
    ISstory = 0;
    resetMiniGameRandom();
}

}  // namespace game
