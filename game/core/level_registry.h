// Every screen the game can start, by class name, and the activities by level number. One
// table serves the level flow, the way back from the mini games and the front ends' --level
// and --screen flags.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/scene.h"
#include "game/core/scene_flow.h"

namespace game {

struct ScreenEntry {
    const char* className;
    SceneFactory create;
    int level;  // 1 to 11 for an activity of the level table, else 0
};

// Every screen that is in the game, in the order a player meets them.
std::span<const ScreenEntry> screenTable();
// The screen of that class name, or null.
const ScreenEntry* findScreen(std::string_view className);
// The class names of screenTable(), comma-separated (for messages listing the valid ones).
std::string screenNames();
// The level numbers that have an activity, comma-separated.
std::string levelNumbers();

// The activity of a level, or null while that activity is not in the game yet.
SceneFactory levelFactory(int number);
engine::Scene* createLevelScreenScene();
// The play room, or null while it is not in the game yet (logged).
engine::Scene* createPlayRoomScene();
// The title screen.
engine::Scene* createTitleScene();

// For tests: a lookup asked before the game's own activities (null restores the game's).
using LevelLookup = SceneFactory (*)(int number);
void setTestLevels(LevelLookup lookup);

}  // namespace game
