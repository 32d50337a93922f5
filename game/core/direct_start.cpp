// Direct starts of a level or a screen, for the front ends.
#include "game/core/direct_start.h"

#include "game/core/globals.h"
#include "game/core/level_registry.h"
#include "game/core/scene_flow.h"
#include "game/core/shared.h"

namespace game {

namespace {

// Checks a requested level number or screen class name against the registry, sets the global level
// state and hands over to the scene flow. A screen whose entry carries a level number is started
// through the level path. Another screen is created here, after the mini-game globals are set if
// its name is in the small table below.
constexpr int kPlayRoomLevel = 8;

// What the play room sets before it opens each mini game.
struct MiniGameStart {
    const char* className;
    int32_t miniNo;
};
constexpr MiniGameStart kMiniGames[] = {{"MiniGame2View", 2}, {"MiniGameColor", 3}};

}  // namespace

bool isStartableLevel(int number, std::string& error) {
    if (levelFactory(number)) return true;
    error = "level " + std::to_string(number) + " is not in the game; levels: " + levelNumbers();
    return false;
}

bool isStartableScreen(std::string_view className, std::string& error) {
    if (findScreen(className)) return true;
    error = "no screen " + std::string(className) + "; screens: " + screenNames();
    return false;
}

bool startLevelDirectly(int number, std::string& error) {
    if (!isStartableLevel(number, error)) return false;
    // Written after the check, so a refused number leaves the globals as they were.
    CurrentNumber = number;
    Islevel = 0;
    return startLevel(number);
}

bool startScreenDirectly(std::string_view className, std::string& error) {
    if (!isStartableScreen(className, error)) return false;
    const ScreenEntry* entry = findScreen(className);
    if (entry->level != 0) return startLevelDirectly(entry->level, error);
    for (const MiniGameStart& mini : kMiniGames) {
        if (className != mini.className) continue;
        CurrentNumber = kPlayRoomLevel;
        Islevel = 0;
        Mini_No = mini.miniNo;
    }
    // A screen that is neither a level nor in kMiniGames gets here with CurrentNumber, Islevel and
    // Mini_No unchanged.
    return changeScene(entry->create(), kLevelFadeSeconds);
}

}  // namespace game
